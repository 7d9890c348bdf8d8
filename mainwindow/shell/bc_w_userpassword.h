#pragma once
// The logged-in user changes his own password: the old one once, the new one twice.
#include "foundation/pqx_w_master.h"

class QGroupBox;
class QLabel;
class pqx_o_cb;
class pqx_o_sle;

class bc_w_userpassword : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_userpassword(QWidget* parent = nullptr);

    QLabel* st_2;
    pqx_o_sle* sle_sure_password;
    pqx_o_sle* sle_new_password;
    QLabel* st_3;
    pqx_o_cb* cb_cancel;
    pqx_o_cb* cb_ok;
    QLabel* st_1;
    pqx_o_sle* sle_old_password;
    QGroupBox* gb_1;
    QGroupBox* gb_2;

    void on_open() override;
    Q_INVOKABLE void ue_save();
    Q_INVOKABLE void ue_cancel();
};
