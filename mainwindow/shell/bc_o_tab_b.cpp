/*
 * Builds six pages as children of the tab control and adds them in the order that fixes their
 * numbers. SelectTab and selectionchanged count by the order of the add_page calls, so moving one
 * renumbers the pages for callers that pass plain numbers.
 */
#include "mainwindow/shell/bc_o_tab_b.h"

#include "mainwindow/shell/tabpage_about.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_bctask.h"
#include "mainwindow/shell/tabpage_draft.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "mainwindow/shell/tabpage_vs.h"

// The leading :: names the page class, which the member of the same name hides inside this class.
bc_o_tab_b::bc_o_tab_b(QWidget* parent)
    : bc_o_tab(parent),
      tabpage_bc(new ::tabpage_bc(this)),
      tabpage_bctask(new ::tabpage_bctask(this)),
      tabpage_draft(new ::tabpage_draft(this)),
      tabpage_vs(new ::tabpage_vs(this)),
      tabpage_sys(new ::tabpage_sys(this)),
      tabpage_about(new ::tabpage_about(this)) {
    add_page(tabpage_bc, QStringLiteral("广播播音"), QStringLiteral("res\\立即播放.ico"));
    add_page(tabpage_bctask, QStringLiteral("播音任务"), QStringLiteral("res\\广播任务.ico"));
    add_page(tabpage_draft, QStringLiteral("播音文稿"), QStringLiteral("res\\广播文稿.ico"));
    add_page(tabpage_vs, QStringLiteral("播音效果"), QStringLiteral("res\\播音效果.ico"));
    add_page(tabpage_sys, QStringLiteral("系统设置"), QStringLiteral("res\\系统设置.ico"));
    add_page(tabpage_about, QStringLiteral("主页"), QStringLiteral("res\\联系我们.ico"));
    // Page 1 became current when it was added, so this moves the selection from 1 to 6.
    SelectTab(6);
}
