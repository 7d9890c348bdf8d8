#pragma once
// The user list of the settings page and its five buttons. Anyone who can enter the page may view a
// user; adding, editing, deleting and resetting a password are the administrator's ("Admin", exactly),
// and the account "Admin" itself is neither edited nor deleted here.
#include <QString>

class bc_w_main;
class bc_o_dw;

class bc_n_users {
  public:
    explicit bc_n_users(bc_w_main& w);

    // Loads every user and highlights the first.
    void dw_user_ue_retrieve();
    void cb_user_new_clicked();
    void cb_user_edit_clicked();
    void cb_user_delete_clicked();
    void cb_user_view_clicked();
    void cb_user_resetpassword_clicked();

  private:
    bool administrator() const;
    // The current row and its user id; false, after showing `prompt` (stop icon), when there is none.
    bool current_user(const QString& prompt, long& row, QString& userid) const;
    // The administrator's action on the current row, which must not be the account "Admin" (`refusal`
    // shown, exclamation icon).
    bool changeable_user(const QString& prompt, const QString& refusal, long& row, QString& userid) const;
    bc_o_dw& list() const;

    bc_w_main& w;
};
