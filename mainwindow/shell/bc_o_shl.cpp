/*
 * Dresses a clickable label as a link; the click itself comes from bc_o_label.
 */
#include "mainwindow/shell/bc_o_shl.h"

#include "platform/runtime/layout_units.h"

bc_o_shl::bc_o_shl(const QString& text, QWidget* parent) : bc_o_label(parent) {
    setText(text);
    QFont f = pb_font();
    f.setUnderline(true);
    setFont(f);
    // 16711680 is 255 * 65536: blue sits in the third byte, red in the lowest.
    set_text_color(this, 16711680);
    setCursor(Qt::PointingHandCursor);
}
