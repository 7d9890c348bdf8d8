#pragma once
// The music-task page: the music tasks of a date range.
#include <QDateEdit>
#include <QWidget>

#include "foundation/pqx_o_cb.h"

class bc_o_dw;

class tabpage_playtask : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_playtask(QWidget* parent = nullptr);

    QDateEdit* dp_beg;
    QDateEdit* dp_end;
    bc_o_dw* dw_playtask = nullptr;
    pqx_o_cb* cb_plsytask_new;
    pqx_o_cb* cb_playtask_view;
    pqx_o_cb* cb_playtask_edit;
};
