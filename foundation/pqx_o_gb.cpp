/*
 * Gives frames the shared font and a default size; of_getparentwin relies on Qt's window().
 */
#include "foundation/pqx_o_gb.h"

#include "platform/runtime/layout_units.h"

pqx_o_gb::pqx_o_gb(QWidget* parent) : QGroupBox(parent) {
    setFont(pb_font());
    resize(pbx(855), pby(400));
}

QWidget* pqx_o_gb::of_getparentwin() const {
    return window();
}
