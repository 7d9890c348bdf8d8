#pragma once
// The draft record window: one draft of bc_t_draft, new, edited or viewed. While editing it takes a
// text file as the draft's text and offers the translation page; in view mode it auditions the stored
// draft and has the edit button.
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_w_dwview.h"

class bc_w_view_draft : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_draft(QWidget* parent = nullptr);

    pqx_o_cb* cb_loadtxt;
    pqx_o_cb* cb_translate;
    pqx_o_cb* cb_trybc;
    pqx_o_cb* cb_editdraft;

    void ue_new() override;
    void ue_view() override;

    Q_INVOKABLE void cb_loadtxt_clicked();
    Q_INVOKABLE void cb_trybc_clicked();
    Q_INVOKABLE void cb_translate_clicked();
    Q_INVOKABLE void cb_editdraft_clicked();
};
