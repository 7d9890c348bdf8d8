#pragma once
// The broadcasting, settings and about pages, in page order; the about page shows first.
#include "mainwindow/shell/bc_o_tab.h"
#include "mainwindow/shell/tabpage_about.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_bctask.h"
#include "mainwindow/shell/tabpage_draft.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "mainwindow/shell/tabpage_vs.h"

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
