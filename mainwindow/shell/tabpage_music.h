#pragma once
// The music-library page: the songs of one music class and the library buttons.
#include <QLabel>
#include <QWidget>

#include "foundation/bc_o_ddlb_musicclass.h"
#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_dw.h"

class tabpage_music : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_music(QWidget* parent = nullptr);

    pqx_o_cb* cb_music_nowplay;
    pqx_o_cb* cb_music_addtotask;
    pqx_o_cb* cb_music_find;
    QLabel* st_14;
    bc_o_dw* dw_musiclist;
    pqx_o_cb* cb_music_manage;
    bc_o_ddlb_musicclass* dw_ddlb_musicclass;
};
