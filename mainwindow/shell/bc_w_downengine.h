#pragma once
// The hint shown when no speech voice is installed: four numbered hints and a button that opens the
// engine download page in the default web browser. A pop-up: its opener does not wait.
#include "foundation/pqx_w_master.h"

class pqx_o_cb;
class pqx_o_gb;
class pqx_o_st;

class bc_w_downengine : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_downengine(QWidget* parent = nullptr);

    pqx_o_st* st_5;
    pqx_o_st* st_4;
    pqx_o_st* st_3;
    pqx_o_st* st_2;
    pqx_o_cb* cb_down;
    pqx_o_gb* gb_1;

    void on_open() override;
    Q_INVOKABLE void cb_down_clicked();
};
