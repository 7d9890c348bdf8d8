#pragma once
// The working-period editor "定义工作时段": begin and end of the working period of each weekday, edited
// in place in bc_t_work. Opened modally without a parameter; answers "T" after a save, "" otherwise. A
// save that fails is rolled back and leaves the window open with the edits.
#include "foundation/pqx_w_master.h"
#include "windows/frame/session_guard.h"

class pqx_o_cb;
class pqx_o_dw;
class pqx_o_gb;

class bc_w_view_worktime : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_view_worktime(QWidget* parent = nullptr);

    pqx_o_cb* cb_cancel;
    pqx_o_cb* cb_save;
    pqx_o_dw* dw_1;
    pqx_o_gb* gb_1;

    void on_open() override;
    Q_INVOKABLE void ue_save();

  private:
    session_guard session_;
};
