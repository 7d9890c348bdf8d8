/*
 * Declares a page whose public controls are created by its constructor as child widgets, so Qt
 * deletes them together with the page.
 */
#pragma once
// The favourite-songs page.
#include <QWidget>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_dw.h"

class tabpage_hotlist : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_hotlist(QWidget* parent = nullptr);

    bc_o_dw* dw_hotlist;
    pqx_o_cb* cb_hotlist_add;
    pqx_o_cb* cb_hotlist_remove;
    pqx_o_cb* cb_hotlist_edit;
    pqx_o_cb* cb_hotlist_find;
    pqx_o_cb* cb_hotlist_play;
};
