/*
 * Hands its text and measurements to pqx_w_notice, which does the rest.
 */
#include "foundation/pqx_w_fail.h"

#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"

TOLVANE_WINDOW(pqx_w_fail)

pqx_w_fail::pqx_w_fail()
    : pqx_w_notice(QStringLiteral("操作失败"), 722, pbrect(23, 28, 672, 176), 713, 128) {}
