#pragma once
// The broadcasting, settings and about pages, in page order; the about page shows first.
#include "mainwindow/shell/bc_o_tab.h"

class tabpage_about;
class tabpage_bc;
class tabpage_bctask;
class tabpage_draft;
class tabpage_sys;
class tabpage_vs;

class bc_o_tab_b : public bc_o_tab {
    Q_OBJECT
  public:
    explicit bc_o_tab_b(QWidget* parent = nullptr);

    ::tabpage_bc* tabpage_bc;          // 1
    ::tabpage_bctask* tabpage_bctask;  // 2
    ::tabpage_draft* tabpage_draft;    // 3
    ::tabpage_vs* tabpage_vs;          // 4
    ::tabpage_sys* tabpage_sys;        // 5
    ::tabpage_about* tabpage_about;    // 6
};
