#pragma once
// The relative volume of every song against the broadcasts: opened with the present value as its
// parameter, answers the typed value after OK (0 to 100), "" after Cancel. Reads and writes no table.
#include "foundation/pqx_w_master.h"

class QGroupBox;
class pqx_o_cb;
class pqx_o_em;
class pqx_o_st;

class bc_w_input_relativevolume : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_input_relativevolume(QWidget* parent = nullptr);

    pqx_o_st* st_3;
    pqx_o_cb* cb_cancel;
    pqx_o_cb* cb_ok;
    pqx_o_st* st_2;
    pqx_o_em* em_1;
    pqx_o_st* st_1;
    QGroupBox* gb_1;

    void on_open() override;
    Q_INVOKABLE void cb_ok_clicked();
    Q_INVOKABLE void cb_cancel_clicked();
};
