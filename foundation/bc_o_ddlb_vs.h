#pragma once
// Picks a voice scheme (bc_t_vs) by name; holds voice scheme 2 after each refresh.
#include "foundation/bc_o_ddlb.h"

class bc_o_ddlb_vs : public bc_o_ddlb {
    Q_OBJECT
  public:
    explicit bc_o_ddlb_vs(QWidget* parent = nullptr);
    nlong of_getvsid();
};
