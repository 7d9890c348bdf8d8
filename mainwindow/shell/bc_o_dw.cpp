/*
 * Adds the owner's load step to the ancestor's retrieve.
 */
#include "mainwindow/shell/bc_o_dw.h"

bc_o_dw::bc_o_dw(QWidget* parent) : pqx_o_dw(parent) {}

void bc_o_dw::ue_retrieve() {
    pqx_o_dw::ue_retrieve();
    // Calling an empty std::function would throw.
    if (retrieve_body)
        retrieve_body();
}
