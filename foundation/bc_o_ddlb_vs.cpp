/*
 * Sets up the shared picker for vsid and leaves reading to of_getid.
 */
#include "foundation/bc_o_ddlb_vs.h"

#include "foundation/bc_d_pickers.h"

bc_o_ddlb_vs::bc_o_ddlb_vs(QWidget* parent)
    : bc_o_ddlb(parent, bc_d_select_vs(), QStringLiteral("vsid"), 2, 471, 88) {}

nlong bc_o_ddlb_vs::of_getvsid() {
    return of_getid();
}
