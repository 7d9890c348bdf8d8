/*
 * Offers key presses to ue_keydown before QPushButton sees them: an answer of 1 ends the handling,
 * any other lets the base class go on. ue_resize follows the base class's own resize handling.
 */
#include "foundation/pqx_o_cb.h"

#include <QKeyEvent>

#include "foundation/control_keys.h"
#include "platform/runtime/layout_units.h"

pqx_o_cb::pqx_o_cb(QWidget* parent) : QPushButton(QStringLiteral("none"), parent) {
    setFont(pb_font());
    resize(pbx(329), pby(124));
    // Enter is this class's business, not a dialog's default button.
    setAutoDefault(false);
}

long pqx_o_cb::ue_keydown(int key, uint) {
    if (!is_enter(key))
        return 0;
    // Clicking comes first: ib_entertab counts only while ib_enterclicked is off.
    if (ib_enterclicked) {
        click();
        return 1;
    }
    return enter_as_tab(this, ib_entertab, key);
}

long pqx_o_cb::ue_resize(uint, int, int) {
    return 0;
}

QWidget* pqx_o_cb::of_getparentwin() const {
    return window();
}

void pqx_o_cb::keyPressEvent(QKeyEvent* e) {
    if (offer_key(e, [this](int key, uint flags) { return ue_keydown(key, flags); }))
        return;
    QPushButton::keyPressEvent(e);
}

void pqx_o_cb::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    ue_resize(0, width(), height());
}
