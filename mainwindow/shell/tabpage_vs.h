#pragma once
// The voice-scheme page: the voice schemes and the background-music entries with their buttons.
#include <QGroupBox>
#include <QWidget>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_dw.h"

class tabpage_vs : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_vs(QWidget* parent = nullptr);

    pqx_o_cb* cb_bmmusic_view;
    pqx_o_cb* cb_bmmusic_try;
    pqx_o_cb* cb_bmmusic_edit;
    pqx_o_cb* cb_bmmusic_delete;
    pqx_o_cb* cb_bmmusic_new;
    bc_o_dw* dw_bmmusic;
    pqx_o_cb* cb_vs_try;
    pqx_o_cb* cb_vs_new;
    pqx_o_cb* cb_vs_edit;
    pqx_o_cb* cb_vs_delete;
    pqx_o_cb* cb_vs_view;
    bc_o_dw* dw_vs;
    QGroupBox* gb_8;
    QGroupBox* gb_7;
};
