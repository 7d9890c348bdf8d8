#pragma once
// The login dialog: the users of bc_t_user, a password, and the check of the pair against the stored
// password form. Closes with "T" once the chosen user is verified and made the current user; "" else.
#include "foundation/pqx_w_master.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class bc_o_picture;
class pqx_o_cb;
class pqx_o_gb;

class bc_w_login : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_login(QWidget* parent = nullptr);

    pqx_o_cb* cb_exit;
    pqx_o_cb* cb_login;
    // Items read "userid(username)"; each carries its user id as item data.
    QComboBox* ddlb_userid;
    bc_o_picture* p_1;
    QLineEdit* sle_userpassword;
    QLabel* st_2;
    QLabel* st_1;
    QGroupBox* gb_1;
    QGroupBox* gb_2;
    pqx_o_gb* gb_3;

    void on_open() override;
    Q_INVOKABLE void ue_login();
    // The key of the row the password was verified against; 0 until a login succeeded.
    qint32 verified_autoid() const { return verified_autoid_; }

  private:
    void fill_users();
    void refuse();

    qint32 verified_autoid_ = 0;
};
