#include "mainwindow/shell/bc_o_shl.h"

#include <QMouseEvent>

#include "platform/runtime/layout_units.h"

bc_o_shl::bc_o_shl(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = pb_font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, pb_color(16711680));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
}

void bc_o_shl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}
