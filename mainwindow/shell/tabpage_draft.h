#pragma once
// The draft page: the stored texts, a keyword search and the selected draft's text.
#include <QLineEdit>
#include <QWidget>

#include "foundation/pqx_o_cb.h"

class bc_o_dw;

class tabpage_draft : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_draft(QWidget* parent = nullptr);

    QLineEdit* sle_content;
    bc_o_dw* dw_draft = nullptr;
    bc_o_dw* dw_draftcontent = nullptr;
    pqx_o_cb* cb_newdraft;
    pqx_o_cb* cb_viewdraft;
    pqx_o_cb* cb_editdraft;
    pqx_o_cb* cb_draft_trybc;
};
