#pragma once
// The playlist page: the current playlist and its eight buttons.
#include <QLabel>
#include <QWidget>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_dw.h"

class tabpage_player : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_player(QWidget* parent = nullptr);

    QLabel* st_playtaskname;
    // The current playlist; its retrieve is the player engine's.
    bc_o_dw* dw_playlist;
    pqx_o_cb* cb_player_new;
    pqx_o_cb* cb_player_delete;
    pqx_o_cb* cb_player_edit;
    pqx_o_cb* cb_player_up;
    pqx_o_cb* cb_player_find;
    pqx_o_cb* cb_player_setvolume;
    pqx_o_cb* cb_player_playmode;
    pqx_o_cb* cb_player_down;
};
