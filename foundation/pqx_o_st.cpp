/*
 * Gives labels the shared font, a filled background and no focus, and calls paint, with 0 for hdc,
 * before QLabel draws.
 */
#include "foundation/pqx_o_st.h"

#include "platform/runtime/layout_units.h"

pqx_o_st::pqx_o_st(QWidget* parent) : QLabel(QStringLiteral("none"), parent) {
    setFont(pb_font());
    resize(pbx(338), pby(72));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

long pqx_o_st::paint(long) {
    return 0;
}

void pqx_o_st::paintEvent(QPaintEvent* e) {
    paint(0);
    QLabel::paintEvent(e);
}
