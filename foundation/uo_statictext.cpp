/*
 * Builds a see-through text label and turns Qt's paint and mouse events into overridable ue_
 * calls. A handler calls its hook before QLabel does its own work, so a subclass can override the
 * hook and leave the handler alone. The hooks here do nothing and answer 0.
 */
#include "foundation/uo_statictext.h"

#include <QMouseEvent>

#include "platform/runtime/layout_units.h"

uo_statictext::uo_statictext(QWidget* parent) : QLabel(QStringLiteral("静态文本"), parent) {
    setFont(pb_font());
    resize(pbx(288), pby(72));
    setFrameShape(QFrame::Box);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, pb_color(255));
    p.setColor(QPalette::Disabled, QPalette::WindowText, pb_color(255));
    setPalette(p);
    // Transparent: Qt paints the parent and the siblings beneath before the label.
    setAutoFillBackground(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Qt gives a disabled widget no mouse events, so ue_mousemove and ue_lbup aren't reached until
    // the label is enabled.
    setEnabled(false);
}

long uo_statictext::ue_paint(long) {
    return 0;
}

long uo_statictext::ue_mousemove(uint, int, int) {
    return 0;
}
long uo_statictext::ue_lbup(uint, int, int) {
    return 0;
}

void uo_statictext::paintEvent(QPaintEvent* e) {
    if (ib_painting)
        return;
    ue_paint(0);
    ib_painting = true;
    QLabel::paintEvent(e);
    ib_painting = false;
}

void uo_statictext::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    ue_mousemove(static_cast<uint>(e->buttons()), p.x(), p.y());
    QLabel::mouseMoveEvent(e);
}

void uo_statictext::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        // On a release, buttons() no longer holds the button just let go, so the flags lack the
        // left button.
        ue_lbup(static_cast<uint>(e->buttons()), p.x(), p.y());
    }
    QLabel::mouseReleaseEvent(e);
}
