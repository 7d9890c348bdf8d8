#pragma once
// Page entry of the main window's two tab sets: each entry reloads the entered page's lists (no cache),
// moves a task page's end date to a week from today, gives the broadcast page's text the focus, and
// colours the entered page's tab text blue and the others of the same set black.
class bc_o_tab;
class bc_w_main;

class bc_n_tabs {
  public:
    explicit bc_n_tabs(bc_w_main& w);

    void tab_b_selectionchanged(int newindex);
    void tab_m_selectionchanged(int newindex);

  private:
    static void colour_tabs(bc_o_tab& tabs, int entered);

    bc_w_main& w;
};
