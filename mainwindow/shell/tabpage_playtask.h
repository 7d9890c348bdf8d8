#pragma once
// The music-task page: the music tasks of a date range and their buttons.
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/date_picker.h"

class tabpage_playtask : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_playtask(QWidget* parent = nullptr);

    pqx_o_cb* cb_playtask_stop;
    pqx_o_cb* cb_playtask_view;
    pqx_o_cb* cb_playtask_delete;
    pqx_o_cb* cb_playtask_edit;
    pqx_o_cb* cb_plsytask_new;
    bc_o_dw* dw_playtask;
    QLabel* st_15;
    date_picker* dp_beg;
    QLabel* st_16;
    date_picker* dp_end;
    QGroupBox* gb_6;
};
