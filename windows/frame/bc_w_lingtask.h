#pragma once
// The bell timetable "打铃任务": every bell task, added and edited through bc_w_view_lingtask and deleted
// here. After each change the main window's bell list is rebuilt, so the bell engine rings from the new
// timetable at once. Opened modally without a parameter; answers nothing.
#include "foundation/pqx_w_master.h"
#include "windows/frame/session_guard.h"

class pqx_o_cb;
class pqx_o_dw;
class pqx_o_gb;
class pqx_o_st;

class bc_w_lingtask : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_lingtask(QWidget* parent = nullptr);

    pqx_o_st* st_1;
    pqx_o_dw* dw_1;
    pqx_o_gb* gb_1;
    pqx_o_cb* cb_new;
    pqx_o_cb* cb_delete;
    pqx_o_cb* cb_edit;
    pqx_o_cb* cb_exit;

    void on_open() override;
    Q_INVOKABLE void ue_new();
    Q_INVOKABLE void ue_edit();
    Q_INVOKABLE void ue_delete();

  private:
    void report_change();

    session_guard session_;
};
