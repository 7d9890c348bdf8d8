/*
 * Edits one draft as row 1 of dw_1 and, in view mode, lets the user hear it. A text import fills
 * the form and sets ib_edit, leaving the saving to the base class, as this window adds no checks
 * of its own. The audition reads the stored text by key and hands it to the main window's player,
 * then closes this window. The edit button opens a fresh window of the same class for the same key
 * and passes a callback that refreshes the main window's draft list.
 */
#include "windows/broadcasting/bc_w_view_draft.h"

#include <QGroupBox>

#include "app/globals.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/main_window.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "windows/broadcasting/bc_d_view_draft.h"
#include "windows/broadcasting/bc_f_loadtxt.h"
#include "windows/broadcasting/bc_w_translate.h"
#include "windows/broadcasting/record_window.h"
#include "windows/broadcasting/stored_text.h"
#include "windows/broadcasting/view_buttons.h"

TOLVANE_WINDOW(bc_w_view_draft)

using record_window::row_button;

namespace {

// The audition speaks with the built-in voice scheme 2 over background music 3, after the prelude.
constexpr qint32 audition_vsid = 2;
constexpr qint32 audition_bmid = 3;

}  // namespace

bc_w_view_draft::bc_w_view_draft(QWidget* parent) : pqx_w_dwview(parent) {
    setWindowTitle(QStringLiteral("播音文稿"));
    set_size(2624, 1160);
    record_window::show_form(this, bc_d_view_draft(), {18, 16, 2560, 900}, {40, 60, 2491, 864});
    dw_1->ib_entertab = false;

    cb_loadtxt = row_button(this, QStringLiteral("文本导入(&T)"), 23, 928, 384, 120);
    cb_translate = row_button(this, QStringLiteral("Vexlo翻译(&L)"), 407, 928, 384, 120);
    cb_trybc = row_button(this, QStringLiteral("文稿试听(&B)"), 791, 928, 384, 120);
    // Stays off for new and edited drafts; ue_view alone enables it, because the audition reads
    // the stored text and would miss unsaved changes.
    cb_trybc->setEnabled(false);
    cb_trybc->ib_enterclicked = false;
    cb_save->setGeometry(pbrect(1829, 928, 370, 120));
    cb_cancel->setGeometry(pbrect(2203, 928, 370, 120));
    cb_editdraft = record_window::edit_button(this, QStringLiteral("重新编辑"));

    setTabOrder(dw_1, cb_save);
    setTabOrder(cb_save, cb_cancel);
    setTabOrder(cb_cancel, cb_editdraft);

    connect(cb_loadtxt, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_loadtxt_clicked"); });
    connect(cb_translate, &QPushButton::clicked, this,
            [this] { trigger_event(this, "cb_translate_clicked"); });
    connect(cb_trybc, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_trybc_clicked"); });
    connect(cb_editdraft, &QPushButton::clicked, this,
            [this] { trigger_event(this, "cb_editdraft_clicked"); });
}

void bc_w_view_draft::ue_new() {
    pqx_w_dwview::ue_new();
    // The key is put into the row before the user types, so that the draft has its draftid when it
    // is saved.
    dw_1->setitem(1, QStringLiteral("draftid"), record_window::next_key("bc_t_draft", "draftid"));
    record_window::put_cursor(dw_1, "draftname");
}

void bc_w_view_draft::ue_view() {
    pqx_w_dwview::ue_view();
    cb_loadtxt->setEnabled(false);
    cb_translate->setEnabled(false);
    // The audition needs the same right as the immediate broadcast of a task, while editing a
    // draft has a right of its own.
    cb_trybc->setEnabled(gb_right5);
    cb_editdraft->show();
    cb_editdraft->setEnabled(gb_right8);
}

void bc_w_view_draft::cb_loadtxt_clicked() {
    QString text;
    // Checked in this order so that the file dialog doesn't open without a row to fill. The limit
    // goes along with the call, and the form changes only after a successful load.
    if (dw_1->rowcount() < 1 ||
        !bc_f_loadtxt(this, QStringLiteral("请选择文件"), QStringLiteral("错误"), draft_content_limit, text))
        return;
    dw_1->setitem(1, QStringLiteral("draftcontent"), text);
    ib_edit = true;
}

void bc_w_view_draft::cb_trybc_clicked() {
    const long row = dw_1->getrow();
    if (row < 1)
        return;
    // The main window is both the player and the judge of whether playing is possible now; with no
    // speaker the draft isn't even read.
    bc_w_main* main = stored_text::speaker(QStringLiteral("系统正在进行播音，不可操作！"));
    if (!main)
        return;
    QString content;
    sqlca().select_into(QStringLiteral("select draftcontent from bc_t_draft where draftid = ?"),
                        {dw_1->getitem(row, QStringLiteral("draftid"))}, {content});
    // Stops here when the draft can't be read, for instance because it was deleted while being
    // viewed; the window then stays open.
    if (!stored_text::found(QStringLiteral("文稿")))
        return;
    // Only the text comes from the draft, without its outer blanks; voice and music are the fixed
    // audition values. Unlike a task's broadcast, nothing is marked in the database.
    main->wf_broadcast_play(trim_blanks(content), audition_vsid, audition_bmid, true, true);
    main->tab_b->SelectTab(1);
    close_with_return(this, QString());
}

void bc_w_view_draft::cb_translate_clicked() {
    bc_w_translate::open(this);
}

void bc_w_view_draft::cb_editdraft_clicked() {
    // The callback looks up the main window when it runs and does nothing if there is none, so it
    // holds no pointer that could go stale.
    view_buttons::edit_viewed(this, gb_right8, new bc_w_view_draft, record_window::key_of(dw_1, "draftid"),
                              [] {
                                  if (bc_w_main* main = main_window())
                                      trigger_event(main->tab_b->tabpage_draft->dw_draft, "ue_retrieve");
                              });
}
