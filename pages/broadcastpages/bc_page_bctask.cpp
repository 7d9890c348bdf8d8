/*
 * Lists the stored broadcast tasks of a date range, shows the selected task's text, and lets the
 * operator stop, restart, open, add or delete a task. The constructor binds both lists to the
 * shared transaction and routes the controls' signals to the handlers. Row changes and keyword
 * edits only post the text load, so it runs after the current event and uses the row that is
 * current by then. Handlers that need a finished reload trigger ue_retrieve instead, which runs at
 * once.
 */
#include "pages/broadcastpages/bc_page_bctask.h"

#include <QDateEdit>

#include "app/globals.h"
#include "foundation/list_rows.h"
#include "foundation/pqx_o_slefind.h"
#include "foundation/pqx_w_fail.h"
#include "foundation/pqx_w_sucess.h"
#include "foundation/window_parm.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bctask.h"
#include "pages/broadcastpages/bc_d_broadcastpages.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "windows/broadcasting/bc_w_view_bctask.h"
#include "windows/library/library_save.h"

namespace {

constexpr const char* key = "taskid";

// Packs the mode letter, and the id if there is one, into the window's parameter: "E" with "12"
// passes both, "N" alone passes just the mode. The edit and new handlers take a blank answer to
// mean that nothing changed.
QString open_task(const QString& mode, const QString& id = QString()) {
    bc_w_view_bctask window;
    return trim_blanks(open_with_parm(&window, id.isEmpty() ? make_parm({mode}) : make_parm({mode, id})));
}

}  // namespace

// Needs the main window's tab_b and its task page to be built already, since page is bound to it
// here. The main window is the Qt parent and so owns this object.
bc_page_bctask::bc_page_bctask(bc_w_main& main) : QObject(&main), w(main), page(*main.tab_b->tabpage_bctask) {
    // Set before the pickers are connected below, so this start value cannot set off a load
    // through them.
    page.dp_bctask_beg->setDate(QDate(2014, 6, 12));
    page.dw_bctask->set_dataobject(bc_d_brow_bctask());
    page.dw_bctask->settransobject(sqlca());
    page.dw_bctask->retrieve_body = [this] { dw_bctask_ue_retrieve(); };
    page.dw_bctask_bccontent->set_dataobject(bc_d_view_bctask_taskcontent());
    page.dw_bctask_bccontent->settransobject(sqlca());
    // Editable, so that a long text can be scrolled; the column itself takes no typing.
    page.dw_bctask_bccontent->of_setreadonly(false);
    page.dw_bctask_bccontent->retrieve_body = [this] { dw_bctask_bccontent_ue_retrieve(); };
    // Registers the event on the list too, so that raising it by name on dw_bctask reaches the
    // page's method.
    define_event(page.dw_bctask, "ue_setstopflag", [this] {
        ue_setstopflag();
        return 0L;
    });

    for (date_picker* picker : {page.dp_bctask_beg, page.dp_bctask_end})
        connect(picker, &date_picker::date_taken, this,
                [this] { trigger_event(page.dw_bctask, "ue_retrieve"); });
    // Both reactions are posted, so they see the row as it stands once the focus change is
    // finished.
    connect(page.dw_bctask, &dw_control::event_rowfocuschanged, this, [this] {
        post_content();
        post_event(this, "ue_setstopflag");
    });
    connect(page.dw_bctask, &dw_control::event_doubleclicked, this, [this] { cb_bctask_view_clicked(); });
    // A keyword can leave another row current, or none, so the text shown has to be loaded again.
    connect(page.sle_bctask, &QLineEdit::textChanged, this, [this] { post_content(); });
    connect(page.cb_bctask_stop, &QPushButton::clicked, this, [this] { cb_bctask_stop_clicked(); });
    connect(page.cb_bctask_view, &QPushButton::clicked, this, [this] { cb_bctask_view_clicked(); });
    connect(page.cb_bctask_edit, &QPushButton::clicked, this, [this] { cb_bctask_edit_clicked(); });
    connect(page.cb_bctask_new, &QPushButton::clicked, this, [this] { cb_bctask_new_clicked(); });
    connect(page.cb_bctask_delete, &QPushButton::clicked, this, [this] { cb_bctask_delete_clicked(); });
}

void bc_page_bctask::post_content() {
    post_event(this, "dw_bctask_bccontent_ue_retrieve");
}

void bc_page_bctask::dw_bctask_ue_retrieve() {
    bc_o_dw& list = *page.dw_bctask;
    const QDate beg = page.dp_bctask_beg->date();
    const QDate end = page.dp_bctask_end->date();
    // The keyword's filter goes on once the list is whole.
    list.setfilter(QString());
    // The upper bound handed over is the day after the chosen end: a range of 12 to 30 June binds
    // 12 June and 1 July. Keep this in step with the query's comparison if either one changes.
    list.retrieve({bind_date(beg), bind_date(end.addDays(1))});
    list.of_selectrow();
    post_content();
    // The keyword box must hold the list before ue_enchange below can filter it.
    page.sle_bctask->of_setdw(&list);
    // A reload keeps the keyword's filter in force.
    if (!page.sle_bctask->text().isEmpty())
        page.sle_bctask->ue_enchange();
    post_event(this, "ue_setstopflag");
}

// Empties the view first, so that the text of the task selected before cannot linger. Without a
// valid row it shows one blank row; otherwise it loads by the row's taskid, with a null id read as
// 0.
void bc_page_bctask::dw_bctask_bccontent_ue_retrieve() {
    bc_o_dw& view = *page.dw_bctask_bccontent;
    view.reset();
    const long row = page.dw_bctask->getrow();
    if (row < 1 || row > page.dw_bctask->rowcount()) {
        view.scrolltorow(view.insertrow(0));
        return;
    }
    view.retrieve({page.dw_bctask->getitemnumber(row, QString::fromLatin1(key)).value_or(0)});
}

// The caption names what a click will do, not the present state: stopflag 1 offers to start the
// task, 0 or null offers to stop it. Without a valid row the button is disabled and keeps its last
// caption.
void bc_page_bctask::ue_setstopflag() {
    const long row = page.dw_bctask->getrow();
    if (row < 1 || row > page.dw_bctask->rowcount()) {
        page.cb_bctask_stop->setEnabled(false);
        return;
    }
    page.cb_bctask_stop->setEnabled(true);
    const bool stopped = page.dw_bctask->getitemnumber(row, QStringLiteral("stopflag")).value_or(0) == 1;
    page.cb_bctask_stop->setText(stopped ? QStringLiteral("开启任务") : QStringLiteral("停止任务"));
}

void bc_page_bctask::reread(long row) {
    page.dw_bctask->reselectrow(row);
}

void bc_page_bctask::cb_bctask_stop_clicked() {
    bc_o_dw& list = *page.dw_bctask;
    const long row = list.getrow();
    if (row < 1 || row > list.rowcount()) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请选择您要操作的播音任务！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    const bool stopped = list.getitemnumber(row, QStringLiteral("stopflag")).value_or(0) == 1;
    const QString question = stopped ? QStringLiteral("确定要开启当前播音任务吗？")
                                     : QStringLiteral("确定要停止当前播音任务吗？");
    // Only the answer 1, the yes button, goes on; closing the box any other way leaves the task
    // alone.
    if (messagebox(gs_sysname, question, mb_icon::question, mb_buttons::yesno, 1) != 1)
        return;
    // Flips the flag in the list only, 0 to 1 or 1 to 0; save_library_list below writes it to the
    // database.
    list.setitem(row, QStringLiteral("stopflag"), stopped ? 0 : 1);
    if (save_library_list(list))
        open_popup(new pqx_w_sucess());
    else
        open_popup(new pqx_w_fail());
    // Posted, so the caption is set after the row has been read again below. These steps run after
    // a failed save too, when the list still holds the unsaved flag.
    post_event(this, "ue_setstopflag");
    reread(row);
    post_content();
    w.is_refreshflag.clear();
}

// Also reached by a double-click on the list, which is why a missing row is passed over without a
// message.
void bc_page_bctask::cb_bctask_view_clicked() {
    const long row = page.dw_bctask->getrow();
    if (row < 1 || row > page.dw_bctask->rowcount())
        return;
    // The window's own edit button refreshes this page after it saved.
    open_task(QStringLiteral("V"), list_rows::key_text(*page.dw_bctask, row, key));
}

void bc_page_bctask::cb_bctask_edit_clicked() {
    const long row = page.dw_bctask->getrow();
    if (row < 1 || row > page.dw_bctask->rowcount())
        return;
    if (open_task(QStringLiteral("E"), list_rows::key_text(*page.dw_bctask, row, key)).isEmpty())
        return;
    reread(row);
    post_content();
    w.is_refreshflag.clear();
}

void bc_page_bctask::cb_bctask_new_clicked() {
    if (open_task(QStringLiteral("N")).isEmpty())
        return;
    // Triggered, not posted: the new task must be in the list before select_newest looks for it by
    // taskid. The date range and a keyword still in the box apply to this reload as well.
    trigger_event(page.dw_bctask, "ue_retrieve");
    list_rows::select_newest(*page.dw_bctask, key);
    post_content();
    w.is_refreshflag.clear();
}

void bc_page_bctask::cb_bctask_delete_clicked() {
    bc_o_dw& list = *page.dw_bctask;
    const long row = list.getrow();
    if (row < 1 || row > list.rowcount())
        return;
    if (messagebox(QStringLiteral("询问"), QStringLiteral("确定删除当前播音任务吗?"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return;
    // Takes the row out of the list only; the save that follows deletes it from the database, and
    // a failed save brings it back through a reload.
    list.deleterow(row);
    // A task that is still stored stays listed: it still sounds.
    if (!save_library_list(list))
        trigger_event(page.dw_bctask, "ue_retrieve");
    // Another task, or none, is current after the delete, so both the selection and the text are
    // renewed.
    list.of_selectrow();
    post_content();
    w.is_refreshflag.clear();
}
