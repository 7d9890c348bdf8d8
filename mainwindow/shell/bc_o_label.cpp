/*
 * Turns a left release inside the label into clicked and leaves other releases to QLabel.
 */
#include "mainwindow/shell/bc_o_label.h"

#include <QMouseEvent>

bc_o_label::bc_o_label(QWidget* parent) : QLabel(parent) {}

void bc_o_label::mouseReleaseEvent(QMouseEvent* e) {
    // The pressed label gets the release even when the pointer has left it, so letting go outside
    // cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}
