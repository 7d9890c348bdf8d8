/*
 * Connects the controls of the direct-broadcast page to their actions. Play and export both go
 * through has_text() and then hand the text and the chosen ids to the main window, which does the
 * speaking or writing. The prelude controls save each choice at once in the App section of
 * qelsys.ini. The text can also be filled from a file or a stored draft, and in both cases the
 * edit changes only after the read has succeeded.
 */
#include "pages/broadcastpages/bc_page_bc.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/globals.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "windows/broadcasting/bc_f_loadtxt.h"
#include "windows/broadcasting/bc_w_select_draft.h"
#include "windows/broadcasting/bc_w_view_bctask.h"
#include "foundation/window_parm.h"

namespace {

// The same length as the taskcontent and draftcontent columns. Typed text and loaded files are
// both held to it.
constexpr int text_limit = 32766;

QString prelude_file() {
    return runtime_paths::bare_name(QStringLiteral("qelsys.ini"));
}

void write_prelude(const QString& key, const QString& value) {
    setprofilestring(prelude_file(), QStringLiteral("App"), key, value);
}

}  // namespace

// page is bound to the tab page here, so the window must have built its tabs before this object is
// made. The connections use this as context and end with it.
bc_page_bc::bc_page_bc(bc_w_main& main) : QObject(&main), w(main), page(*main.tab_b->tabpage_bc) {
    // The handler is found by its name at run time. Renaming the method without changing the
    // string still compiles.
    connect(page.cb_bc_play, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_bc_play_clicked"); });
    connect(page.cb_bc_outwav, &QPushButton::clicked, this,
            [this] { trigger_event(this, "cb_bc_outwav_clicked"); });
    connect(page.cb_bc_stop, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_bc_stop_clicked"); });
    connect(page.dw_bclist, &dw_control::event_doubleclicked, this,
            [this](int, int, long row, const QString&) { dw_bclist_doubleclicked(row); });
    // clicked, not toggled: the engine ticks the box for every broadcast it starts, and that must not
    // rewrite the settings file.
    connect(page.cbx_ding, &QCheckBox::clicked, this, [this] { cbx_ding_clicked(); });
    // The number is both the choice and the value saved under "qzxx".
    connect(page.rb_qz1, &QRadioButton::clicked, this, [this] { rb_qz_clicked(1); });
    connect(page.rb_qz2, &QRadioButton::clicked, this, [this] { rb_qz_clicked(2); });
    connect(page.rb_qzzdy, &QRadioButton::clicked, this, [this] { rb_qz_clicked(3); });
    connect(page.p_2, &bc_o_label::clicked, this, [this] {
        // The picture acts as the button for picking a file and works only while the custom
        // prelude is in use.
        if (page.p_2->isEnabled())
            p_2_clicked();
    });
    connect(page.cb_bc_loadtxt, &QPushButton::clicked, this,
            [this] { trigger_event(this, "cb_bc_loadtxt_clicked"); });
    connect(page.cb_bc_loaddraft, &QPushButton::clicked, this,
            [this] { trigger_event(this, "cb_bc_loaddraft_clicked"); });
}

// A text of blanks alone is refused first, then one that is too long: 32766 characters pass, 32767
// do not. Trimming serves only the first test; the callers read the edit again and pass the text
// on as typed. After either refusal the focus returns to the edit.
bool bc_page_bc::has_text(const QString& message) {
    const QString text = page.mle_content->toPlainText();
    if (trim_blanks(text).isEmpty()) {
        messagebox(gs_sysname, message, mb_icon::exclamation, mb_buttons::ok);
    } else if (text_length(text) > text_limit) {
        // What the columns hold is what may be spoken: a longer text is never handed on.
        messagebox(gs_sysname,
                   QStringLiteral("播音内容有%1个字符，超过%2个字符，请删减后再试！").arg(text_length(text)).arg(text_limit),
                   mb_icon::exclamation, mb_buttons::ok);
    } else {
        return true;
    }
    page.mle_content->setFocus();
    return false;
}

void bc_page_bc::cb_bc_play_clicked() {
    if (!has_text(QStringLiteral("请您输入播音内容!")))
        return;
    // With no voice scheme or background music chosen, 0 is passed as the id.
    w.wf_broadcast_play(page.mle_content->toPlainText(), page.dw_ddlb_vs->of_getvsid().value_or(0),
                        page.dw_ddlb_bm->of_getbmid().value_or(0), page.cbx_ding->isChecked(), true);
}

void bc_page_bc::cb_bc_outwav_clicked() {
    // The text is checked before the running broadcast, so an empty edit is reported as such even
    // during one.
    if (!has_text(QStringLiteral("请您输入播音内容！")))
        return;
    // The export stops the speech library first: it would silence the running broadcast.
    if (w.ib_broadcast) {
        messagebox(gs_sysname, QStringLiteral("系统正在进行播音，不可操作！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    w.wf_broadcast_outwav(page.mle_content->toPlainText(), page.dw_ddlb_vs->of_getvsid().value_or(0));
}

void bc_page_bc::cb_bc_stop_clicked() {
    // Cleared first, so the state refresh inside the stop already shows the idle page and the end of a
    // prelude doesn't start the background music.
    w.ib_broadcast = false;
    w.wf_broadcast_stop();
    w.wf_broadcast_end();
}

void bc_page_bc::dw_bclist_doubleclicked(long row) {
    // Rows count from 1. A double-click that hits no row, or one past the last, does nothing.
    if (row < 1 || row > page.dw_bclist->rowcount())
        return;
    const nnumber task = page.dw_bclist->getitemnumber(row, QStringLiteral("taskid"));
    if (!task)
        return;
    bc_w_view_bctask view;
    // The viewer gets "V" and the key joined into one parameter. It lives on the stack, which is
    // enough because the call returns only after the window has closed.
    open_with_parm(&view, make_parm({QStringLiteral("V"), QString::number(qint64(*task))}));
}

void bc_page_bc::cbx_ding_clicked() {
    const bool on = page.cbx_ding->isChecked();
    write_prelude(QStringLiteral("Playding "), on ? QStringLiteral("1") : QStringLiteral("0"));
    // The casts give the list a single element type, as the loop needs.
    for (QWidget* choice : {static_cast<QWidget*>(page.rb_qz1), static_cast<QWidget*>(page.rb_qz2),
                            static_cast<QWidget*>(page.rb_qzzdy)})
        choice->setEnabled(on);
    if (!on) {
        page.sle_zdy->setEnabled(false);
        page.p_2->setEnabled(false);
    }
}

void bc_page_bc::rb_qz_clicked(int choice) {
    // Choice 3 is the user's own sound file, the only one that needs the path and its picker.
    const bool custom = choice == 3;
    page.sle_zdy->setEnabled(custom);
    page.p_2->setEnabled(custom);
    write_prelude(QStringLiteral("qzxx"), QString::number(choice));
}

void bc_page_bc::p_2_clicked() {
    QString path, name;
    // The dialog's result is not looked at: path starts out empty, and if it is still empty
    // afterwards nothing was chosen and the saved path stays. The dialog opens in the sound folder
    // below gs_syspath.
    getfileopenname(&w, QStringLiteral("请选择自定义前奏音【仅wav格式】"), path, name, QString(),
                    QStringLiteral("WAV Files (*.wav),*.wav"),
                    runtime_paths::join_path(gs_syspath, QStringLiteral("提示音")));
    if (trim_blanks(path).isEmpty())
        return;
    page.sle_zdy->setText(path);
    write_prelude(QStringLiteral("Playdingzdylj  "), page.sle_zdy->text());
}

void bc_page_bc::cb_bc_loadtxt_clicked() {
    QString path, name;
    // 1 means a file was chosen; on any other answer the typed text stays.
    if (getfileopenname(&w, QStringLiteral("请选择文件"), path, name, QString(),
                        QStringLiteral("文本文件(*.txt),*.txt")) != 1)
        return;
    // The loader works on a copy that starts as the current text. The edit is set only when it
    // succeeds, so a file that is refused loses nothing.
    QString text = page.mle_content->toPlainText();
    if (load_text_file(path, gs_sysname, text_limit, text))
        page.mle_content->setPlainText(text);
}

void bc_page_bc::cb_bc_loaddraft_clicked() {
    bc_w_select_draft picker;
    // The picker answers with the draft's key as text, or with nothing when it is closed without a
    // choice. An answer that is not a whole number is ignored as well.
    const QString answer = trim_blanks(open_with_parm(&picker));
    if (answer.isEmpty())
        return;
    bool ok = false;
    const qint64 id = answer.toLongLong(&ok);
    if (!ok)
        return;
    // Nullable, because a draft may exist without a text.
    nstring content;
    const bool read = sqlca().select_into(QStringLiteral("select draftcontent from bc_t_draft where draftid = ?"),
                                          {id}, {content});
    // A draft deleted since it was listed, or a failed read, leaves the typed text alone.
    if (!read || sqlca().sqlcode != 0) {
        messagebox(gs_sysname, QStringLiteral("该文稿已不存在，未能导入！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // Replaces the typed text rather than adding to it, without the draft's surrounding blanks. A
    // draft with a null text empties the edit.
    page.mle_content->setPlainText(trim_blanks(content.value_or(QString())));
}
