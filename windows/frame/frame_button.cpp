/*
 * Builds a button inside its parent, ready placed, so that callers only connect its signals.
 */
#include "windows/frame/frame_button.h"

#include "foundation/pqx_o_cb.h"

pqx_o_cb* frame_button(QWidget* parent, const QString& text, const QRect& at) {
    auto* b = new pqx_o_cb(parent);
    b->setText(text);
    b->setGeometry(at);
    b->setCursor(Qt::PointingHandCursor);
    b->ib_enterclicked = false;
    return b;
}
