#pragma once
// The settings page: the user list and its buttons, the five switches, the dictionary, timetable and
// organisation buttons, and the web and card links.
#include <QCheckBox>
#include <QGroupBox>
#include <QWidget>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_dw.h"

class tabpage_sys : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_sys(QWidget* parent = nullptr);

    pqx_o_cb* cb_9;
    pqx_o_cb* cb_7;
    pqx_o_cb* cb_6;
    pqx_o_cb* cb_3;
    pqx_o_cb* cb_2;
    pqx_o_cb* cb_update;
    pqx_o_cb* cb_worktime;
    pqx_o_cb* cb_companyname;
    pqx_o_cb* cb_dict_eng;
    pqx_o_cb* cb_user_view;
    QCheckBox* cbx_broadcasttask;
    pqx_o_cb* cb_lingtask;
    QCheckBox* cbx_lingtask;
    QCheckBox* cbx_musictask;
    pqx_o_cb* cb_syncdict;
    pqx_o_cb* cb_dict_cn;
    QCheckBox* cbx_autorun;
    QCheckBox* cbx_tray;
    pqx_o_cb* cb_user_resetpassword;
    pqx_o_cb* cb_user_delete;
    pqx_o_cb* cb_user_edit;
    pqx_o_cb* cb_user_new;
    bc_o_dw* dw_user;
    QGroupBox* gb_sys;
    QGroupBox* gb_2;
};
