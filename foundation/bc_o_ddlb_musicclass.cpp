/*
 * Sets up the shared picker for classid, with the list that includes category 0.
 */
#include "foundation/bc_o_ddlb_musicclass.h"

#include "foundation/bc_d_pickers.h"

bc_o_ddlb_musicclass::bc_o_ddlb_musicclass(QWidget* parent)
    : bc_o_ddlb(parent, bc_d_ddlb_musicclass(), QStringLiteral("classid"), 0, 1115, 88) {}

nlong bc_o_ddlb_musicclass::of_getclassid() {
    return of_getid();
}
