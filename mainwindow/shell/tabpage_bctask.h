#pragma once
// The broadcast-task page: the broadcast tasks of a date range with a keyword filter, the selected
// task's text and the task buttons.
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_slefind.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/date_picker.h"

class tabpage_bctask : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_bctask(QWidget* parent = nullptr);

    date_picker* dp_bctask_end;
    QLabel* st_3;
    date_picker* dp_bctask_beg;
    QLabel* st_1;
    pqx_o_cb* cb_bctask_stop;
    bc_o_dw* dw_bctask_bccontent;
    pqx_o_slefind* sle_bctask;
    QLabel* st_4;
    pqx_o_cb* cb_bctask_view;
    pqx_o_cb* cb_bctask_delete;
    pqx_o_cb* cb_bctask_edit;
    pqx_o_cb* cb_bctask_new;
    bc_o_dw* dw_bctask;
    QGroupBox* gb_task;
};
