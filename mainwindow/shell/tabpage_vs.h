#pragma once
// The voice-scheme page: the voice schemes and the background-music entries.
#include <QWidget>

#include "foundation/pqx_o_cb.h"

class bc_o_dw;

class tabpage_vs : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_vs(QWidget* parent = nullptr);

    bc_o_dw* dw_vs = nullptr;
    bc_o_dw* dw_bmmusic = nullptr;
    pqx_o_cb* cb_vs_new;
    pqx_o_cb* cb_vs_view;
    pqx_o_cb* cb_vs_edit;
    pqx_o_cb* cb_vs_delete;
    pqx_o_cb* cb_vs_try;
    pqx_o_cb* cb_bmmusic_try;
};
