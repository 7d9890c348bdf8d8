#pragma once
// The draft page: the stored texts with a keyword search, the selected draft's text and the buttons.
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_slefind.h"
#include "mainwindow/shell/bc_o_dw.h"

class tabpage_draft : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_draft(QWidget* parent = nullptr);

    bc_o_dw* dw_draftcontent;
    pqx_o_cb* cb_draft_trybc;
    QLabel* st_2;
    pqx_o_slefind* sle_content;
    pqx_o_cb* cb_viewdraft;
    pqx_o_cb* cb_deletedraft;
    pqx_o_cb* cb_editdraft;
    pqx_o_cb* cb_newdraft;
    bc_o_dw* dw_draft;
    QGroupBox* gb_draft;
};
