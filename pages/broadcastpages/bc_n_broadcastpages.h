#pragma once
// The behaviour of the main window's broadcasting pages, attached to the controls the window built.
#include <memory>

class bc_w_main;
class bc_page_bc;
class bc_page_bctask;
class bc_page_draft;
class bc_page_vs;

class bc_n_broadcastpages {
  public:
    explicit bc_n_broadcastpages(bc_w_main& w);
    ~bc_n_broadcastpages();

    bc_page_bc* bc;
    bc_page_bctask* bctask;
    bc_page_draft* draft;
    bc_page_vs* vs;
};
