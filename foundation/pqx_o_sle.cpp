/*
 * Routes Qt's focus, key, edit and resize events to virtual handlers, so a descendant overrides
 * those and leaves the Qt events alone. A key reaches QLineEdit only when offer_key returns false.
 */
#include "foundation/pqx_o_sle.h"

#include <QKeyEvent>

#include "foundation/control_keys.h"
#include "platform/runtime/layout_units.h"

pqx_o_sle::pqx_o_sle(QWidget* parent) : QLineEdit(parent) {
    setFont(pb_font());
    resize(pbx(507), pby(88));
    connect(this, &QLineEdit::textEdited, this, [this] { ue_enchange(); });
}

long pqx_o_sle::getfocus() {
    if (ib_autoselect && !text().isEmpty())
        selectAll();
    return 0;
}

long pqx_o_sle::ue_keydown(int key, uint) {
    return enter_as_tab(this, ib_entertab, key);
}

long pqx_o_sle::ue_enchange() {
    return 0;
}

long pqx_o_sle::ue_resize(uint, int, int) {
    return 0;
}

void pqx_o_sle::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Comes after the base class, whose own focus handling could otherwise change the selection
    // made here.
    getfocus();
}

void pqx_o_sle::keyPressEvent(QKeyEvent* e) {
    if (offer_key(e, [this](int key, uint flags) { return ue_keydown(key, flags); }))
        return;
    QLineEdit::keyPressEvent(e);
}

void pqx_o_sle::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    ue_resize(0, width(), height());
}
