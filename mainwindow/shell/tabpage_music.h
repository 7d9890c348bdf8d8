#pragma once
// The music-library page: the songs of one music class.
#include <QWidget>

#include "foundation/pqx_o_cb.h"

class bc_o_ddlb_musicclass;
class bc_o_dw;

class tabpage_music : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_music(QWidget* parent = nullptr);

    bc_o_ddlb_musicclass* dw_ddlb_musicclass = nullptr;
    bc_o_dw* dw_musiclist = nullptr;
    pqx_o_cb* cb_music_nowplay;
    pqx_o_cb* cb_music_addtotask;
    pqx_o_cb* cb_music_manage;
};
