/*
 * Shows a two-sided picture card, with the picture name held by p_cc as the only record of which
 * side is up.
 */
#include "windows/frame/w_cc.h"

#include "foundation/pqx_w_master.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "platform/runtime/layout_units.h"

TOLVANE_WINDOW(w_cc)

w_cc::w_cc(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    // The window deletes itself on closing, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    p_cc = new bc_o_picture(this);
    p_cc->setScaledContents(false);
    p_cc->setCursor(Qt::PointingHandCursor);
    p_cc->setGeometry(pbrect(0, 0, 2715, 1432));
    p_cc->set_picturename(front);
    connect(p_cc, &bc_o_label::clicked, this, [this] { p_cc_clicked(); });
}

void w_cc::on_open() {
    const QPixmap& picture = p_cc->pixmap();
    // Without a picture the window takes 3154 by 1548 layout units and the label keeps its
    // constructor size.
    const QSize size = picture.isNull() ? QSize(pbx(3154), pby(1548)) : picture.size();
    p_cc->resize(picture.isNull() ? p_cc->size() : size);
    setFixedSize(size);
    center_on_screen(this);
}

void w_cc::p_cc_clicked() {
    if (p_cc->picturename() == front)
        p_cc->set_picturename(back);
    else
        close();
}
