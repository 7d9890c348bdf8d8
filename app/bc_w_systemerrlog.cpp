/*
 * Collects error records in a read-only text box for as long as the window is open. The first
 * record comes as the window's string parameter, which on_open adds; later ones come through
 * wf_addtext on the window that current() returns. The entry in opened() is made in on_open and
 * cleared on an accepted close.
 */
#include "app/bc_w_systemerrlog.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"

TOLVANE_WINDOW(bc_w_systemerrlog)

namespace {

QPointer<bc_w_systemerrlog>& opened() {
    static QPointer<bc_w_systemerrlog> w;
    return w;
}

}  // namespace

bc_w_systemerrlog::bc_w_systemerrlog(QWidget* parent) : pqx_w_master(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("系统出错信息"));
    set_frame(false, false, false, false, false);
    set_size(2011, 1184);
    ib_topmost = true;
    ib_movewindow = true;
    // The program opens it on its own: it comes up in front and leaves the keys to whoever is typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);

    st_title = new pqx_o_st(this);
    st_title->setText(QStringLiteral("系统出错信息"));
    st_title->setFont(pb_font(QStringLiteral("宋体"), 10, 700));
    st_title->setGeometry(pbrect(37, 24, 1200, 72));

    mle_errlog = new QPlainTextEdit(this);
    mle_errlog->setReadOnly(true);
    mle_errlog->setFont(pb_font());
    mle_errlog->setGeometry(pbrect(37, 112, 1938, 900));

    cb_close = new pqx_o_cb(this);
    cb_close->setText(QStringLiteral("关闭(&C)"));
    cb_close->setGeometry(pbrect(1605, 1036, 370, 112));
    set_cancel_button(cb_close);
    connect(cb_close, &QAbstractButton::clicked, this, [this] { close(); });
}

bc_w_systemerrlog::~bc_w_systemerrlog() = default;

bc_w_systemerrlog* bc_w_systemerrlog::current() {
    return opened();
}

void bc_w_systemerrlog::on_open() {
    pqx_w_master::on_open();
    opened() = this;
    // The whole parameter is the record; it is not read as fields.
    mle_errlog->clear();
    wf_addtext(message().stringparm);
}

void bc_w_systemerrlog::wf_addtext(const QString& as_text) {
    QString text = as_text;
    // appendPlainText starts a new paragraph itself, so a line break left at the end would show as
    // an empty line between records: "a\nb\n" goes in as the two lines a and b.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    mle_errlog->appendPlainText(text);
    // appendPlainText follows new text only when the view is already at the end; this brings the
    // record into sight even after the user has scrolled up.
    mle_errlog->verticalScrollBar()->setValue(mle_errlog->verticalScrollBar()->maximum());
}

void bc_w_systemerrlog::closeEvent(QCloseEvent* e) {
    pqx_w_master::closeEvent(e);
    // The window is deleted only after this event, so a record arriving in between must find no
    // entry and open a new pop-up.
    if (e->isAccepted() && opened() == this)
        opened() = nullptr;
}
