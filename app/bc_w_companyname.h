#pragma once
// The organisation-name window "应用单位设置": the Chinese and English names of the organisation, kept in
// gs_regchnname and gs_regengname and in rows 3 and 4 of bc_t_parm. Opened modally without a parameter;
// answers "T" after a save and "" when cancelled.
#include "foundation/pqx_w_master.h"

class pqx_o_cb;
class pqx_o_gb;
class pqx_o_sle;
class pqx_o_st;

class bc_w_companyname : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_companyname(QWidget* parent = nullptr);

    void on_open() override;
    // Saves the trimmed names when the Chinese one is longer than two characters, commits and closes
    // with "T"; otherwise says why and stays open.
    Q_INVOKABLE void ue_save();
    Q_INVOKABLE void ue_cancel();

    pqx_o_st* st_1;
    pqx_o_sle* sle_chnname;
    pqx_o_st* st_2;
    pqx_o_sle* sle_engname;
    pqx_o_cb* cb_save;
    pqx_o_cb* cb_cancel;
    pqx_o_gb* gb_1;
};
