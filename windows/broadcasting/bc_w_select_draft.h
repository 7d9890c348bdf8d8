#pragma once
// The draft picker: every stored draft, narrowed while a keyword is typed (found in the name or the
// text, literally), the highlighted draft's text under the list. Answers the chosen draft's key as
// decimal text, or "" when cancelled or closed. Opened modally without a parameter.
#include "foundation/pqx_w_master.h"

class QGroupBox;
class QLabel;
class pqx_o_cb;
class pqx_o_dw;
class pqx_o_slefind;

class bc_w_select_draft : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_select_draft(QWidget* parent = nullptr);

    QLabel* st_1;
    pqx_o_dw* dw_2;
    pqx_o_slefind* sle_1;
    pqx_o_cb* cb_cancel;
    pqx_o_cb* cb_ok;
    pqx_o_dw* dw_1;
    QGroupBox* gb_1;
    QGroupBox* gb_2;

    void on_open() override;
    Q_INVOKABLE void cb_ok_clicked();
    Q_INVOKABLE void cb_cancel_clicked();
};
