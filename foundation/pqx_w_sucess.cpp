/*
 * Supplies the notice base with its word, its measurements and its panel colour.
 */
#include "foundation/pqx_w_sucess.h"

#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"

TOLVANE_WINDOW(pqx_w_sucess)

pqx_w_sucess::pqx_w_sucess()
    : pqx_w_notice(QStringLiteral("操作成功"), 754, pbrect(23, 20, 690, 176), 745, 32768) {}
