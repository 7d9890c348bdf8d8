#pragma once
// The volume of a preset background-music entry: opened with the present volume as its parameter,
// answers the new volume's digits after OK, "" after Cancel. Reads and writes no table.
#include "foundation/pqx_w_master.h"

class QGroupBox;
class pqx_o_cb;
class pqx_o_em;
class pqx_o_st;

class bc_w_input_bmvolume : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_input_bmvolume(QWidget* parent = nullptr);

    QGroupBox* gb_1;
    pqx_o_st* st_1;
    pqx_o_em* em_1;
    pqx_o_st* st_2;
    pqx_o_cb* cb_ok;
    pqx_o_cb* cb_cancel;

    void on_open() override;
    Q_INVOKABLE void cb_ok_clicked();
    Q_INVOKABLE void cb_cancel_clicked();
};
