/*
 * Ties the controls of the music-task tab to handlers that work on the grid's current row. The
 * handlers for an existing task get that row from chosen(). Start/stop and delete then change the
 * grid and save it through save_library_list, while view, edit and new hand over to
 * bc_w_view_playtask. For edit and new, the string this window returns decides whether anything
 * has to be reloaded. The stop button follows the current row through the event ue_setstopflag,
 * raised after a load, a row change or a start/stop.
 */
#include "pages/musicpages/bc_page_playtask.h"

#include <QDateEdit>

#include "app/globals.h"
#include "foundation/list_rows.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_w_fail.h"
#include "foundation/pqx_w_sucess.h"
#include "foundation/window_parm.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_player.h"
#include "mainwindow/shell/tabpage_playtask.h"
#include "pages/musicpages/bc_d_musicpages.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "windows/library/library_save.h"
#include "windows/musictasks/bc_w_view_playtask.h"

namespace {

// The callers pass mode V, E or N, and a new task has no id, so the window then gets a one-element
// parameter. The result is trimmed, so blanks alone count as empty, which edit and new take as
// nothing changed.
QString open_task(const QString& mode, const QString& id = QString()) {
    bc_w_view_playtask window;
    return trim_blanks(open_with_parm(&window, id.isEmpty() ? make_parm({mode}) : make_parm({mode, id})));
}

}  // namespace

bc_page_playtask::bc_page_playtask(bc_w_main& main) : QObject(&main), w(main), page(*main.tab_m->tabpage_playtask) {
    // Set before the pickers are connected below, so this assignment cannot start a retrieve
    // through those connections.
    page.dp_beg->setDate(QDate(2014, 6, 12));
    page.dw_playtask->set_dataobject(bc_d_brow_playtask());
    page.dw_playtask->settransobject(sqlca());
    page.dw_playtask->retrieve_body = [this] { dw_playtask_ue_retrieve(); };
    // The same event name is raised on the grid here and posted to this object elsewhere; both
    // routes end in ue_setstopflag().
    define_event(page.dw_playtask, "ue_setstopflag", [this] {
        ue_setstopflag();
        return 0L;
    });
    for (date_picker* picker : {page.dp_beg, page.dp_end})
        connect(picker, &date_picker::date_taken, this,
                [this] { trigger_event(page.dw_playtask, "ue_retrieve"); });
    connect(page.dw_playtask, &dw_control::event_rowfocuschanged, this, [this] { post_event(this, "ue_setstopflag"); });
    connect(page.dw_playtask, &dw_control::event_doubleclicked, this, [this] { cb_playtask_view_clicked(); });
    connect(page.cb_playtask_stop, &QPushButton::clicked, this, [this] { cb_playtask_stop_clicked(); });
    connect(page.cb_playtask_view, &QPushButton::clicked, this, [this] { cb_playtask_view_clicked(); });
    connect(page.cb_playtask_edit, &QPushButton::clicked, this, [this] { cb_playtask_edit_clicked(); });
    connect(page.cb_plsytask_new, &QPushButton::clicked, this, [this] { cb_plsytask_new_clicked(); });
    connect(page.cb_playtask_delete, &QPushButton::clicked, this, [this] { cb_playtask_delete_clicked(); });
}

void bc_page_playtask::dw_playtask_ue_retrieve() {
    // The upper bound sent is the day after the chosen end date: an end of 2024-03-13 goes out as
    // 2024-03-14.
    page.dw_playtask->retrieve({bind_date(page.dp_beg->date()), bind_date(page.dp_end->date().addDays(1))});
    page.dw_playtask->of_selectrow();
    // The load replaced the rows, so the mark of the current task has to be set again after it.
    w.wf_player_setplayflag();
    post_event(this, "ue_setstopflag");
}

// The row is checked again here because the event is posted, and the grid may have been emptied or
// reloaded by the time it runs.
void bc_page_playtask::ue_setstopflag() {
    const long r = page.dw_playtask->getrow();
    if (r < 1 || r > page.dw_playtask->rowcount()) {
        page.cb_playtask_stop->setEnabled(false);
        return;
    }
    page.cb_playtask_stop->setEnabled(true);
    // The caption names the action, not the state: stopflag 1 offers to start the task, 0 or null
    // offers to stop it.
    const bool stopped = page.dw_playtask->getitemnumber(r, QStringLiteral("stopflag")).value_or(0) == 1;
    page.cb_playtask_stop->setText(stopped ? QStringLiteral("开启任务") : QStringLiteral("停止任务"));
}

// Rows count from 1, which leaves 0 free to mean no row; callers must return on 0 before they
// touch the grid.
long bc_page_playtask::chosen(const QString& request) {
    const long r = page.dw_playtask->getrow();
    if (r >= 1 && r <= page.dw_playtask->rowcount())
        return r;
    messagebox(gs_sysname, request, mb_icon::exclamation, mb_buttons::ok);
    return 0;
}

void bc_page_playtask::reread(long row) {
    page.dw_playtask->reselectrow(row);
    w.wf_player_setplayflag();
    page.dw_playtask->of_selectrow();
}

// Start/stop and delete call this whether or not their save succeeded, edit and new only when the
// task window returned something.
void bc_page_playtask::changed() {
    trigger_event(w.tab_m->tabpage_player->dw_playlist, "ue_retrieve");
    w.is_refreshflag.clear();
}

void bc_page_playtask::cb_playtask_stop_clicked() {
    const long r = chosen(QStringLiteral("请选择您要操作的歌曲任务！"));
    if (r == 0)
        return;
    bc_o_dw& list = *page.dw_playtask;
    const bool stopped = list.getitemnumber(r, QStringLiteral("stopflag")).value_or(0) == 1;
    const QString question = stopped ? QStringLiteral("确定要开启当前选中的歌曲任务吗？")
                                     : QStringLiteral("确定要停止当前选中歌曲任务吗？");
    if (messagebox(gs_sysname, question, mb_icon::question, mb_buttons::yesno, 1) != 1)
        return;
    // Flips the flag in the grid first, as the save works on the grid: 1 becomes 0, and 0 or null
    // becomes 1.
    list.setitem(r, QStringLiteral("stopflag"), stopped ? 0 : 1);
    if (save_library_list(list))
        open_popup(new pqx_w_sucess());
    else
        open_popup(new pqx_w_fail());
    post_event(this, "ue_setstopflag");
    // Reading the row again makes the grid show what the database holds, also when the save failed
    // and the flipped flag was not stored.
    reread(r);
    changed();
}

void bc_page_playtask::cb_playtask_view_clicked() {
    const long r = chosen(QStringLiteral("请选择您要查看的歌曲任务！"));
    if (r == 0)
        return;
    // The cast to qint64 keeps the id in plain digits; QString::number on a double would write
    // 1234567 as 1.23457e+06.
    open_task(QStringLiteral("V"),
              QString::number(qint64(page.dw_playtask->getitemnumber(r, QStringLiteral("taskid")).value_or(0))));
}

void bc_page_playtask::cb_playtask_edit_clicked() {
    const long r = chosen(QStringLiteral("请选择您要编辑的歌曲任务！"));
    if (r == 0)
        return;
    if (open_task(QStringLiteral("E"),
                  QString::number(qint64(page.dw_playtask->getitemnumber(r, QStringLiteral("taskid")).value_or(0))))
            .isEmpty())
        return;
    reread(r);
    changed();
}

void bc_page_playtask::cb_plsytask_new_clicked() {
    if (open_task(QStringLiteral("N")).isEmpty())
        return;
    // The load comes first, because the new task was stored by the window and is not yet a row of
    // this grid.
    trigger_event(page.dw_playtask, "ue_retrieve");
    // The new task has the highest key, wherever it sorts.
    list_rows::select_newest(*page.dw_playtask, "taskid");
    changed();
}

void bc_page_playtask::cb_playtask_delete_clicked() {
    const long r = chosen(QStringLiteral("请选择您要删除的歌曲任务！"));
    if (r == 0)
        return;
    if (messagebox(gs_sysname, QStringLiteral("您确定要删除当前选中的歌曲任务吗？"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return;
    bc_o_dw& list = *page.dw_playtask;
    // Read before deleterow, since afterwards row r is gone or belongs to another task. The lambda
    // below takes its own copy.
    const qint64 task = qint64(list.getitemnumber(r, QStringLiteral("taskid")).value_or(0));
    list.deleterow(r);
    // The task's songs and its row go together or not at all.
    const bool saved = save_library_list(list, [task] {
        // The songs hang on the task only by taskid, so they need their own delete. Returning
        // false reports the failure to the save, which then must not keep the task's deletion
        // either.
        if (sqlca().execute(QStringLiteral("delete from bc_t_playlist where taskid = ?"), {task}))
            return true;
        pqx_f_sqlresult();
        return false;
    });
    if (!saved)
        trigger_event(page.dw_playtask, "ue_retrieve");
    list.of_selectrow();
    changed();
}
