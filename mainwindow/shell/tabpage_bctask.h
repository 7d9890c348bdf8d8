#pragma once
// The broadcast-task page: the broadcast tasks of a date range, with their text and buttons.
#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>

#include "foundation/pqx_o_cb.h"

class bc_o_dw;

class tabpage_bctask : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_bctask(QWidget* parent = nullptr);

    QDateEdit* dp_bctask_beg;
    QDateEdit* dp_bctask_end;
    QLineEdit* sle_bctask;
    bc_o_dw* dw_bctask = nullptr;
    bc_o_dw* dw_bctask_bccontent = nullptr;
    pqx_o_cb* cb_bctask_new;
    pqx_o_cb* cb_bctask_view;
    pqx_o_cb* cb_bctask_edit;
    pqx_o_cb* cb_bctask_delete;
    pqx_o_cb* cb_bctask_stop;
};
