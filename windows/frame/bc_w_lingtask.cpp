/*
 * Runs the bell timetable window: a grid of all tasks with buttons to add, edit, delete and leave.
 * Adding and editing open the record window modally and take a blank answer as nothing saved;
 * deleting works on the grid's own row and saves it from here. Each completed action ends in
 * report_change, so the main window's bell list follows the table.
 */
#include "windows/frame/bc_w_lingtask.h"

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_gb.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_parm.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/main_window.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "windows/frame/bc_d_brow_lingtask.h"
#include "windows/frame/bc_w_view_lingtask.h"
#include "windows/frame/frame_button.h"
#include "windows/library/library_save.h"

TOLVANE_WINDOW(bc_w_lingtask)

namespace {

// The buttons share one row and one size, so only the x position varies.
pqx_o_cb* button(QWidget* parent, const QString& text, int x) {
    return frame_button(parent, text, pbrect(x, 1592, 384, 124));
}

}  // namespace

// The session guard is bound to gb_right9 here and is asked before a delete; the record window
// holds its own guard for saving.
bc_w_lingtask::bc_w_lingtask(QWidget* parent) : pqx_w_master(parent), session_(gb_right9) {
    setWindowTitle(QStringLiteral("打铃任务"));
    set_frame(true, true, false, false, false);
    set_size(2939, 1852);

    st_1 = new pqx_o_st(this);
    st_1->setText(QStringLiteral("提示：打铃任务主要用于学校上下课、工厂上下班的定时打铃！"));
    st_1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    st_1->setGeometry(pbrect(9, 8, 2889, 68));
    set_text_color(st_1, 255);

    dw_1 = new pqx_o_dw(this);
    dw_1->ib_fullrowselect = true;
    dw_1->set_dataobject(bc_d_brow_lingtask());
    dw_1->setGeometry(pbrect(9, 88, 2889, 1472));
    // The timetable has no retrieve argument, so each retrieve reads the whole table.
    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this, [this] { dw_1->retrieve(); });

    gb_1 = new pqx_o_gb(this);
    gb_1->setGeometry(pbrect(9, 1568, 2894, 172));
    cb_new = button(this, QStringLiteral("添加任务(&N)"), 27);
    cb_delete = button(this, QStringLiteral("删除任务(&N)"), 416);
    cb_edit = button(this, QStringLiteral("编辑任务(&E)"), 805);
    cb_exit = button(this, QStringLiteral("退出(&X)"), 2501);
    // Puts the group box beneath its siblings, so that it cannot cover the buttons inside its
    // frame.
    gb_1->lower();

    setTabOrder(dw_1, cb_new);
    setTabOrder(cb_new, cb_delete);
    setTabOrder(cb_delete, cb_edit);
    setTabOrder(cb_edit, cb_exit);
    set_cancel_button(cb_exit);
    connect(cb_new, &QAbstractButton::clicked, this, [this] { ue_new(); });
    connect(cb_edit, &QAbstractButton::clicked, this, [this] { ue_edit(); });
    connect(cb_delete, &QAbstractButton::clicked, this, [this] { ue_delete(); });
    connect(cb_exit, &QAbstractButton::clicked, this, [this] { close(); });
}

// The base class opens first; the list is filled after that.
void bc_w_lingtask::on_open() {
    pqx_w_master::on_open();
    dw_1->ue_retrieve();
}

// Without a main window there is no bell list to rebuild, and the call does nothing.
void bc_w_lingtask::report_change() {
    if (bc_w_main* w = main_window())
        w->wf_ling_linglist();
}

void bc_w_lingtask::ue_new() {
    bc_w_view_lingtask view(this);
    if (open_with_parm(&view, make_parm({QStringLiteral("N")})).trimmed().isEmpty())
        return;
    // The record window wrote the new task through its own datawindow, so this grid learns of it
    // only by reading again.
    dw_1->ue_retrieve();
    dw_1->scrolltorow(dw_1->rowcount());
    dw_1->of_selectrow();
    report_change();
}

void bc_w_lingtask::ue_edit() {
    const long row = dw_1->getrow();
    // Rows count from 1; a smaller number means there is no current row, as in an empty list.
    if (row < 1)
        return;
    // Travels as the second parameter after "E"; the record window reads it back with
    // wf_getparm(2) as its retrieve argument.
    const qint64 key = qint64(dw_1->getitemnumber(row, QStringLiteral("taskid")).value_or(0));
    bc_w_view_lingtask view(this);
    if (open_with_parm(&view, make_parm({QStringLiteral("E"), QString::number(key)})).trimmed().isEmpty())
        return;
    // Rereads the one edited row instead of the whole list, so the current place is kept.
    dw_1->reselectrow(row);
    report_change();
}

void bc_w_lingtask::ue_delete() {
    const long row = dw_1->getrow();
    if (row < 1)
        return;
    if (messagebox(QStringLiteral("询问"), QStringLiteral("确定删除当前打铃任务吗?"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return;
    // Asked after the confirmation but before the row is touched, so a refusal leaves the grid as
    // it was.
    if (!session_.allows_save())
        return;
    // Takes the row out of the grid only; the database changes in the save that follows.
    dw_1->deleterow(row);
    if (!save_library_list(*dw_1)) {
        // The task is still in the database and still rings: show it again.
        dw_1->ue_retrieve();
        // The list just read may be shorter than before: with row 5 and only 3 rows left, the
        // third is shown.
        dw_1->scrolltorow(std::min(row, dw_1->rowcount()));
    }
    dw_1->of_selectrow();
    // Reached after a failed save too, so the bell list is rebuilt on either path.
    report_change();
}
