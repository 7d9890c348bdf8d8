/*
 * Lays out the broadcast-task page from top to bottom: buttons, date range with keyword field,
 * task list, and the text of a task. The constructor sets only looks and starting values; it
 * retrieves no tasks and connects no signals.
 */
#include "mainwindow/shell/tabpage_bctask.h"

#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/runtime_clock.h"

using namespace page_controls;

tabpage_bctask::tabpage_bctask(QWidget* parent) : QWidget(parent) {
    gb_task = group(this, QString(), 0, 0, 2135, 140);
    cb_bctask_new = button(this, QStringLiteral("增加任务"), 14, 20, 421, 112);
    cb_bctask_delete = button(this, QStringLiteral("删除任务"), 434, 20, 421, 112);
    cb_bctask_edit = button(this, QStringLiteral("编辑任务"), 855, 20, 421, 112);
    cb_bctask_view = button(this, QStringLiteral("查看任务"), 1275, 20, 421, 112);
    cb_bctask_stop = button(this, QStringLiteral("停止任务"), 1696, 20, 421, 112);

    st_1 = label(this, QStringLiteral("日期区间："), 14, 168, 300, 56);
    dp_bctask_beg = datepicker(this, 320, 152, 420, 88);
    st_3 = label(this, QStringLiteral("-"), 750, 168, 40, 56);
    dp_bctask_end = datepicker(this, 796, 152, 420, 88);
    // The day is read once, so both ends rest on the same date even around midnight. Both ends
    // counted, the range spans eight days: from the 1st it runs to the 8th.
    const QDate today = runtime_clock::today();
    dp_bctask_beg->setDate(today);
    dp_bctask_end->setDate(today.addDays(7));
    st_4 = label(this, QStringLiteral("内容关键字："), 1250, 168, 340, 56);
    sle_bctask = new pqx_o_slefind(this);
    sle_bctask->is_column = QStringLiteral("Content");
    place(sle_bctask, 1590, 152, 530, 88);
    dw_bctask = new bc_o_dw(this);
    dw_bctask->ib_fullrowselect = true;
    place(dw_bctask, 0, 256, 2135, 1100);
    dw_bctask_bccontent = new bc_o_dw(this);
    dw_bctask_bccontent->setFrameStyle(QFrame::NoFrame);
    // The list ends at 256 + 1100 = 1356, so this pane starts 8 below it and ends at 1828.
    place(dw_bctask_bccontent, 0, 1364, 2135, 464);
}
