#pragma once
// The settings page: task switches, autostart, the tray option, the user list and links.
#include <QCheckBox>
#include <QWidget>

#include "foundation/pqx_o_cb.h"

class bc_o_dw;

class tabpage_sys : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_sys(QWidget* parent = nullptr);

    QCheckBox* cbx_musictask;
    QCheckBox* cbx_broadcasttask;
    QCheckBox* cbx_lingtask;
    QCheckBox* cbx_autorun;
    QCheckBox* cbx_tray;
    pqx_o_cb* cb_2;
    pqx_o_cb* cb_3;
    pqx_o_cb* cb_6;
    pqx_o_cb* cb_7;
    pqx_o_cb* cb_9;
    pqx_o_cb* cb_update;
    pqx_o_cb* cb_worktime;
    pqx_o_cb* cb_user_edit;
    bc_o_dw* dw_user = nullptr;
};
