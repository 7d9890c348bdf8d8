/*
 * Sets up the shared picker for bmid and leaves reading to of_getid.
 */
#include "foundation/bc_o_ddlb_bm.h"

#include "foundation/bc_d_pickers.h"

bc_o_ddlb_bm::bc_o_ddlb_bm(QWidget* parent)
    : bc_o_ddlb(parent, bc_d_select_bm(), QStringLiteral("bmid"), 3, 471, 92) {}

nlong bc_o_ddlb_bm::of_getbmid() {
    return of_getid();
}
