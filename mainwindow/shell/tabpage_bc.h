#pragma once
// The immediate-broadcast page: the text to speak now, its voice scheme, background music and prelude,
// the level bar, the five buttons and today's broadcast list.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QWidget>

#include "foundation/bc_o_ddlb_bm.h"
#include "foundation/bc_o_ddlb_vs.h"
#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_picture.h"

class tabpage_bc : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_bc(QWidget* parent = nullptr);

    pqx_o_cb* cb_10;
    bc_o_picture* p_2;
    QLineEdit* sle_zdy;
    QRadioButton* rb_qzzdy;
    QRadioButton* rb_qz2;
    QRadioButton* rb_qz1;
    QLabel* st_5;
    QProgressBar* hpb_1;
    pqx_o_cb* cb_bc_loadtxt;
    pqx_o_cb* cb_bc_loaddraft;
    QCheckBox* cbx_ding;
    QLabel* st_7;
    QLabel* st_6;
    pqx_o_cb* cb_bc_outwav;
    pqx_o_cb* cb_bc_stop;
    pqx_o_cb* cb_bc_play;
    // Today's broadcast list; built by the broadcast engine.
    bc_o_dw* dw_bclist;
    QPlainTextEdit* mle_content;
    QGroupBox* gb_3;
    QGroupBox* gb_bc;
    QGroupBox* gb_1;
    bc_o_ddlb_vs* dw_ddlb_vs;
    bc_o_ddlb_bm* dw_ddlb_bm;
};
