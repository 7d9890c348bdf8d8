#pragma once
// The behaviour of the main window's frame, settings and about pages, attached to the controls the
// window builds; made for the window before it opens and dropped before it goes.
#include <memory>

class bc_w_main;
class bc_n_about;
class bc_n_dictionaries;
class bc_n_settings;
class bc_n_tabs;
class bc_n_users;

class bc_n_frame {
  public:
    explicit bc_n_frame(bc_w_main& w);
    ~bc_n_frame();
    bc_n_frame(const bc_n_frame&) = delete;
    bc_n_frame& operator=(const bc_n_frame&) = delete;

  private:
    std::unique_ptr<bc_n_settings> settings_;
    std::unique_ptr<bc_n_users> users_;
    std::unique_ptr<bc_n_tabs> tabs_;
    std::unique_ptr<bc_n_about> about_;
    std::unique_ptr<bc_n_dictionaries> dictionaries_;
};
