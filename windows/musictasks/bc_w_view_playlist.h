#pragma once
// The settings of one song of a music task's list: fixed time, play count, volume and file. Opened
// with make_parm({name, time "hh:mm:ss" ("00:00:00": none), count, volume, path}); answers
// make_parm({time "hh:mm" ("00:00": none), count, volume, path}) after OK and "" otherwise. It writes
// nothing: the music-task window keeps the values until its own save.
#include "foundation/pqx_w_master.h"

class QGroupBox;
class pqx_o_cb;
class pqx_o_em;
class pqx_o_st;

class bc_w_view_playlist : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_view_playlist(QWidget* parent = nullptr);

    QGroupBox* gb_1;
    pqx_o_st* st_1;
    pqx_o_st* st_name;
    pqx_o_st* st_2;
    pqx_o_em* em_time;
    pqx_o_st* st_4;
    pqx_o_st* st_3;
    pqx_o_em* em_times;
    pqx_o_st* st_6;
    pqx_o_em* em_volume;
    pqx_o_st* st_7;
    pqx_o_st* st_path;
    pqx_o_st* st_5;
    pqx_o_cb* cb_path;
    pqx_o_cb* cb_ok;
    pqx_o_cb* cb_cancel;

    void on_open() override;
    Q_INVOKABLE void cb_path_clicked();
    Q_INVOKABLE void cb_ok_clicked();
    Q_INVOKABLE void cb_cancel_clicked();
};
