/*
 * Lists the stored drafts, filters them by keyword, shows the selected draft's text, and lets the
 * operator audition, open, add or delete one. The text view is filled by a posted event that reads
 * the current row when it runs, so several handlers can ask for it without caring about order. An
 * audition reads its text from the database and hands it to the main window, which does the
 * speaking. A full reload clears the keyword, while an edit reads just the one row again.
 */
#include "pages/broadcastpages/bc_page_draft.h"

#include "app/globals.h"
#include "foundation/list_rows.h"
#include "foundation/pqx_o_slefind.h"
#include "foundation/window_parm.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_draft.h"
#include "pages/broadcastpages/bc_d_broadcastpages.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "windows/broadcasting/bc_w_view_draft.h"
#include "windows/library/library_save.h"

namespace {

constexpr const char* key = "draftid";

// Opens the draft window modally with a mode and, for an existing draft, its id. The edit and new
// handlers stop on a blank answer and leave the list as it is.
QString open_draft(const QString& mode, const QString& id = QString()) {
    bc_w_view_draft window;
    return trim_blanks(open_with_parm(&window, id.isEmpty() ? make_parm({mode}) : make_parm({mode, id})));
}

}  // namespace

bc_page_draft::bc_page_draft(bc_w_main& main) : QObject(&main), w(main), page(*main.tab_b->tabpage_draft) {
    page.dw_draft->set_dataobject(bc_d_brow_draft());
    page.dw_draft->settransobject(sqlca());
    page.dw_draft->retrieve_body = [this] { dw_draft_ue_retrieve(); };
    page.dw_draftcontent->set_dataobject(bc_d_view_draftcontent());
    page.dw_draftcontent->settransobject(sqlca());
    page.dw_draftcontent->of_setreadonly(false);
    page.dw_draftcontent->retrieve_body = [this] { dw_draftcontent_ue_retrieve(); };
    // Set before the first load, where the keyword box is given the list and runs its search.
    page.sle_content->is_column = QStringLiteral("Content");

    connect(page.dw_draft, &dw_control::event_rowfocuschanged, this, [this] { post_content(); });
    connect(page.dw_draft, &dw_control::event_doubleclicked, this, [this] { cb_viewdraft_clicked(); });
    connect(page.sle_content, &QLineEdit::textChanged, this, [this] { post_content(); });
    connect(page.cb_draft_trybc, &QPushButton::clicked, this, [this] { cb_draft_trybc_clicked(); });
    connect(page.cb_viewdraft, &QPushButton::clicked, this, [this] { cb_viewdraft_clicked(); });
    connect(page.cb_editdraft, &QPushButton::clicked, this, [this] { cb_editdraft_clicked(); });
    connect(page.cb_newdraft, &QPushButton::clicked, this, [this] { cb_newdraft_clicked(); });
    connect(page.cb_deletedraft, &QPushButton::clicked, this, [this] { cb_deletedraft_clicked(); });
}

void bc_page_draft::post_content() {
    post_event(this, "dw_draftcontent_ue_retrieve");
}

// Unlike the task list, a reload here drops the keyword and ends with the full list. The list is
// handed to the keyword box before the box is cleared, so that the change acts on the rows just
// loaded.
void bc_page_draft::dw_draft_ue_retrieve() {
    bc_o_dw& list = *page.dw_draft;
    list.setfilter(QString());
    list.retrieve();
    list.of_selectrow();
    page.sle_content->of_setdw(&list);
    // Emptying the keyword is a change like a keystroke: it lifts the filter.
    page.sle_content->clear();
    // clear() emits no textChanged when the box was already empty, so the handler is called
    // directly to cover that case.
    page.sle_content->ue_enchange();
    page.sle_content->setFocus();
    post_content();
}

// Resets the view before anything else, so that no earlier draft's text remains. With no valid
// row, as in an empty or fully filtered list, it shows a single blank row.
void bc_page_draft::dw_draftcontent_ue_retrieve() {
    bc_o_dw& view = *page.dw_draftcontent;
    view.reset();
    const long row = page.dw_draft->getrow();
    if (row < 1 || row > page.dw_draft->rowcount()) {
        view.scrolltorow(view.insertrow(0));
        return;
    }
    view.retrieve({page.dw_draft->getitemnumber(row, QString::fromLatin1(key)).value_or(0)});
}

void bc_page_draft::reread(long row) {
    page.dw_draft->reselectrow(row);
}

// Checks in turn that a row is selected, that no broadcast is running and that the draft is still
// stored; the first check to fail shows its message and ends the audition.
void bc_page_draft::cb_draft_trybc_clicked() {
    const long row = page.dw_draft->getrow();
    if (row < 1 || row > page.dw_draft->rowcount()) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请选择您要试听的文稿！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    if (w.ib_broadcast) {
        messagebox(gs_sysname, QStringLiteral("系统正在进行播音，不可操作！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // The text comes from the table by draftid and not from the view beside the list, because that
    // view is filled by a posted event and may still show another draft.
    nstring content;
    const bool read =
        sqlca().select_into(QStringLiteral("select draftcontent from bc_t_draft where draftid = ?"),
                            {page.dw_draft->getitemnumber(row, QString::fromLatin1(key)).value_or(0)}, {content});
    // A draft deleted meanwhile, or a failed read, speaks nothing.
    if (!read || sqlca().sqlcode != 0) {
        messagebox(gs_sysname, QStringLiteral("该文稿已不存在，无法试听！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // A draft whose content is null is passed on as an empty string. The tab changes only after
    // the start, so a refused audition leaves the operator on this page.
    w.wf_broadcast_play(content.value_or(QString()), 2, 3, true, true);
    w.tab_b->SelectTab(1);
}

void bc_page_draft::cb_viewdraft_clicked() {
    const long row = page.dw_draft->getrow();
    if (row < 1 || row > page.dw_draft->rowcount())
        return;
    // The window's own edit button refreshes this page after it saved.
    open_draft(QStringLiteral("V"), list_rows::key_text(*page.dw_draft, row, key));
}

// Reads only the edited row again, so the keyword stays in force, and then loads the text anew
// because the edit may have changed it.
void bc_page_draft::cb_editdraft_clicked() {
    const long row = page.dw_draft->getrow();
    if (row < 1 || row > page.dw_draft->rowcount())
        return;
    if (open_draft(QStringLiteral("E"), list_rows::key_text(*page.dw_draft, row, key)).isEmpty())
        return;
    reread(row);
    post_content();
}

void bc_page_draft::cb_newdraft_clicked() {
    if (open_draft(QStringLiteral("N")).isEmpty())
        return;
    // The reload must be complete before select_newest runs. It also clears the keyword, so no
    // filter hides the new draft, and it posts the text load, which then runs with the new row
    // already current.
    trigger_event(page.dw_draft, "ue_retrieve");
    list_rows::select_newest(*page.dw_draft, key);
}

void bc_page_draft::cb_deletedraft_clicked() {
    bc_o_dw& list = *page.dw_draft;
    const long row = list.getrow();
    if (row < 1 || row > list.rowcount())
        return;
    if (messagebox(QStringLiteral("询问"), QStringLiteral("确定删除当前播音文稿吗?"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return;
    // The row leaves the list here and the database in the save below; if that fails, the reload
    // lists the draft again.
    list.deleterow(row);
    if (!save_library_list(list))
        trigger_event(page.dw_draft, "ue_retrieve");
    list.of_selectrow();
}
