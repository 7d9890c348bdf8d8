#pragma once
// The record window of one user "用户": new ("N"), edit ("E" + user id) or view ("V" + user id). A new user
// starts with every right and the initial password, stored only as its salted hash; an edit leaves the
// password alone. In view mode "编辑用户" closes the window and runs the settings page's edit button.
#include "foundation/pqx_w_dwview.h"
#include "windows/frame/session_guard.h"

class pqx_o_cb;

class bc_w_view_user : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_user(QWidget* parent = nullptr);

    pqx_o_cb* cb_edittask;

    void ue_new() override;
    void ue_view() override;
    void ue_save() override;
    Q_INVOKABLE void cb_edittask_clicked();

  protected:
    bool wf_save_more() override;

  private:
    session_guard session_;
    QString initial_;
};
