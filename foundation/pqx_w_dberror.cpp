/*
 * Shows a database error in a modal window, or logs it when the program runs unattended.
 * show_error packs code and text into one parameter string with parm_of, open_with_parm carries it
 * to the new window, and on_open takes it apart again into the two fields. The constructor only
 * lays out the controls, so the fields stay empty until on_open runs.
 */
#include "foundation/pqx_w_dberror.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_gb.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_parm.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/unattended.h"
#include "platform/sql/transaction.h"

TOLVANE_WINDOW(pqx_w_dberror)

namespace {

QLabel* caption(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setFont(pb_font());
    l->setGeometry(geometry);
    return l;
}

}  // namespace

pqx_w_dberror::pqx_w_dberror(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("数据库错误"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
    // Title bar and close button only, with a fixed size; set_size then replaces that fixed size
    // with the real one.
    set_frame(true, true, false, false, false);
    set_size(2523, 1292);

    gb_1 = new pqx_o_gb(this);
    gb_1->setGeometry(pbrect(5, 4, 2501, 1072));

    cb_continue = new pqx_o_cb(this);
    cb_continue->setText(QStringLiteral("继续(&C)"));
    cb_continue->setGeometry(pbrect(1792, 1084, 357, 116));
    cb_continue->setVisible(false);

    st_errcode = new pqx_o_st(this);
    // A pqx_o_st starts with the text "none", which must not show before on_open fills in the
    // code.
    st_errcode->setText(QString());
    st_errcode->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    st_errcode->setGeometry(pbrect(23, 108, 2459, 88));

    mle_errtext = new QPlainTextEdit(this);
    mle_errtext->setReadOnly(true);
    mle_errtext->setFont(pb_font());
    mle_errtext->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mle_errtext->setBackgroundRole(QPalette::Button);
    mle_errtext->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mle_errtext->setGeometry(pbrect(23, 280, 2459, 776));

    st_4 = caption(this, QStringLiteral("返回信息:"), pbrect(18, 212, 270, 60));

    cb_cancel = new QPushButton(QStringLiteral("关闭(X)"), this);
    cb_cancel->setFont(pb_font());
    cb_cancel->setAutoDefault(false);
    cb_cancel->setGeometry(pbrect(2153, 1084, 357, 116));

    st_1 = caption(this, QStringLiteral("错误代码:"), pbrect(18, 32, 274, 60));

    // The frame lies beneath the fields it encloses.
    gb_1->lower();
    setTabOrder(cb_cancel, mle_errtext);
    // Escape clicks this button, so it closes the window too.
    set_cancel_button(cb_cancel);
    connect(cb_cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(cb_continue, &QPushButton::clicked, this, [this] { close(); });
}

QString pqx_w_dberror::parm_of(const nlong& code, const nstring& text) {
    // A null code becomes an empty field, which keeps it apart from a real code 0. Code -1 with a
    // null text gives "#1-1#2#3".
    const QString code_text = code ? QString::number(*code) : QString();
    // A driver's text may hold "#": it reaches the window whole.
    return make_parm({code_text, text_or_empty(text)});
}

void pqx_w_dberror::show_error(const nlong& code, const nstring& text) {
    // Decided before the window is made: with nobody there to close it, a modal window would hold
    // the program up.
    if (unattended()) {
        unattended_notice(QStringLiteral("数据库错误"),
                          QStringLiteral("错误代码:%1\n%2")
                              .arg(code ? QString::number(*code) : QString(), text_or_empty(text)));
        return;
    }
    // Nothing of the failed work stays held while the window waits for a person.
    sqlca().end_failed_work();
    // The window can live on the stack because open_with_parm returns only after it has closed.
    pqx_w_dberror w;
    open_with_parm(&w, parm_of(code, text));
}

void pqx_w_dberror::on_open() {
    // Must come first: it fills is_parm, from which wf_getparm reads.
    pqx_w_master::on_open();
    st_errcode->setText(wf_getparm(1));
    // As plain text, so angle brackets in a driver's message show as they are.
    mle_errtext->setPlainText(wf_getparm(2));
}
