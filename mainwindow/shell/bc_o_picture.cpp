/*
 * Shows a named picture either stretched to the control or at its own size; both setters end in
 * fit, so name and size mode can be set in either order.
 */
#include "mainwindow/shell/bc_o_picture.h"

#include "platform/runtime/pictures.h"

bc_o_picture::bc_o_picture(QWidget* parent) : bc_o_label(parent) {
    setScaledContents(true);
}

void bc_o_picture::set_picturename(const QString& name) {
    picturename_ = name;
    setPixmap(pictures::load(name));
    fit();
}

void bc_o_picture::set_originalsize(bool original) {
    originalsize_ = original;
    setScaledContents(!original);
    fit();
}

void bc_o_picture::fit() {
    // The size is in logical units: a pixmap 200 pixels wide with a pixel ratio of 2 makes the
    // control 100 wide.
    if (originalsize_ && !pixmap().isNull())
        resize(pixmap().deviceIndependentSize().toSize());
}
