#include "mainwindow/shell/bc_o_picture.h"

#include <QPixmap>

#include "platform/runtime/runtime_paths.h"

bc_o_picture::bc_o_picture(QWidget* parent) : bc_o_label(parent) {
    setScaledContents(true);
}

void bc_o_picture::set_picturename(const QString& file) {
    picturename_ = file;
    setPixmap(QPixmap(runtime_paths::bare_name(file)));
}
