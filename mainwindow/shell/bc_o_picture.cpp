#include "mainwindow/shell/bc_o_picture.h"

#include <QMouseEvent>
#include <QPixmap>

#include "platform/runtime/runtime_paths.h"

bc_o_picture::bc_o_picture(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

void bc_o_picture::set_picturename(const QString& file) {
    picturename_ = file;
    setPixmap(QPixmap(runtime_paths::bare_name(file)));
}

void bc_o_picture::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}
