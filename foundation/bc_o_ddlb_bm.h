#pragma once
// Picks a background music (bc_t_bm) by name; holds entry 3 after each refresh.
#include "foundation/bc_o_ddlb.h"

class bc_o_ddlb_bm : public bc_o_ddlb {
    Q_OBJECT
  public:
    explicit bc_o_ddlb_bm(QWidget* parent = nullptr);
    nlong of_getbmid();
};
