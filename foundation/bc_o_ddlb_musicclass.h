#pragma once
// Picks a music category (bc_t_musicclass) by name; holds category 0 (all songs) after each refresh.
#include "foundation/bc_o_ddlb.h"

class bc_o_ddlb_musicclass : public bc_o_ddlb {
    Q_OBJECT
  public:
    explicit bc_o_ddlb_musicclass(QWidget* parent = nullptr);
    nlong of_getclassid();
};
