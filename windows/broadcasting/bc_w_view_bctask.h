#pragma once
// The broadcast-task record window: one task of bc_t_bctask, new, edited or viewed. Besides the record
// window's own it offers a draft or a text file as the task's text and the translation page while
// editing, and in view mode the immediate broadcast of the stored task and its edit button.
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_w_dwview.h"

class bc_w_view_bctask : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_bctask(QWidget* parent = nullptr);

    pqx_o_cb* cb_import;
    pqx_o_cb* cb_loadtxt;
    pqx_o_cb* cb_translate;
    pqx_o_cb* cb_nowbc;
    pqx_o_cb* cb_edittask;

    void ue_new() override;
    void ue_view() override;
    // The date, time, interval and time-out checks and their adjustments, then the record window's save.
    void ue_save() override;

    Q_INVOKABLE void cb_import_clicked();
    Q_INVOKABLE void cb_loadtxt_clicked();
    Q_INVOKABLE void cb_nowbc_clicked();
    Q_INVOKABLE void cb_translate_clicked();
    Q_INVOKABLE void cb_edittask_clicked();

  private:
    void refuse(const QString& text, const char* column);
};
