/*
 * Builds a frameless box around one label, fills the label when the box is opened and paints it as
 * soon as it is shown. The base on_open() must run first, because it sets the is_parm that the
 * label takes.
 */
#include "foundation/pqx_w_message.h"

#include <QGroupBox>
#include <QLabel>

#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"

TOLVANE_WINDOW(pqx_w_message)

pqx_w_message::pqx_w_message(QWidget* parent) : pqx_w_master(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    set_frame(false, false, false, false, false);
    set_size(1870, 304);
    // on_open() centres the box itself, so the platform's centring is off.
    center = false;
    ib_topmost = true;

    st_msg = new QLabel(this);
    st_msg->setGeometry(pbrect(37, 84, 1765, 96));
    st_msg->setFont(pb_font(QStringLiteral("微软雅黑"), 12, 400));
    set_text_color(st_msg, 8388736);

    gb_1 = new QGroupBox(this);
    gb_1->setGeometry(pbrect(9, 8, 1810, 256));
    gb_1->lower();
}

void pqx_w_message::on_open() {
    pqx_w_master::on_open();
    wf_setcenter();
    // The whole parameter is the text; it is not read as fields.
    st_msg->setText(is_parm);
}

void pqx_w_message::setVisible(bool visible) {
    pqx_w_master::setVisible(visible);
    if (visible)
        paint_now(this);
}
