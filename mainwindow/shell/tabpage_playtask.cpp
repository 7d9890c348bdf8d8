/*
 * Builds the music-task page: a date range in a frame, the sortable task list and five buttons. It
 * sets the starting dates but retrieves no tasks.
 */
#include "mainwindow/shell/tabpage_playtask.h"

#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/runtime_clock.h"

using namespace page_controls;

tabpage_playtask::tabpage_playtask(QWidget* parent) : QWidget(parent) {
    gb_6 = group(this, QString(), 0, 0, 1408, 120);
    st_15 = label(this, QStringLiteral("日期区间："), 14, 36, 280, 56);
    dp_beg = datepicker(this, 300, 20, 440, 88);
    st_16 = label(this, QStringLiteral("-"), 750, 36, 40, 56);
    dp_end = datepicker(this, 796, 20, 440, 88);
    // The range starts on a fixed day, not on today, so past tasks fall inside it too, while its
    // end moves with the clock.
    dp_beg->setDate(QDate(2014, 6, 12));
    dp_end->setDate(runtime_clock::today().addDays(7));

    dw_playtask = new bc_o_dw(this);
    dw_playtask->ib_fullrowselect = true;
    dw_playtask->ib_rowcolor = true;
    dw_playtask->ib_clickheadersort = true;
    place(dw_playtask, 0, 128, 1408, 1196);

    // Integer division gives 281, so the five buttons cover 1405 of the 1408 units and 3 stay free
    // at the right.
    const int w = 1408 / 5;
    cb_plsytask_new = button(this, QStringLiteral("添加任务"), 0, 1332, w, 112);
    cb_playtask_delete = button(this, QStringLiteral("删除任务"), w, 1332, w, 112);
    cb_playtask_edit = button(this, QStringLiteral("编辑任务"), 2 * w, 1332, w, 112);
    cb_playtask_view = button(this, QStringLiteral("查看任务"), 3 * w, 1332, w, 112);
    cb_playtask_stop = button(this, QStringLiteral("停止任务"), 4 * w, 1332, w, 112);
}
