/*
 * Asks for a user and a password and settles who the current user is. Opening fills the list from
 * bc_t_user; confirming passes the selected id and the typed password to user_rows, then either
 * stores the user in the globals and closes, or clears the password and stays open. bc_w_main
 * reads verified_autoid after the close to load the user's rights, so the dialog object has to
 * outlive the modal call.
 */
#include "mainwindow/shell/bc_w_login.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_gb.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/page_controls.h"
#include "mainwindow/shell/user_rows.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"

TOLVANE_WINDOW(bc_w_login)

using namespace page_controls;

bc_w_login::bc_w_login(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("用户登录"));
    set_frame(true, true, false, false, false);
    set_size(1961, 828);
    // The main window may be hidden in the tray while this dialog closes; that must not end the
    // program.
    setAttribute(Qt::WA_QuitOnClose, false);

    gb_3 = new pqx_o_gb(this);
    gb_3->setTitle(QStringLiteral("提示：登录后才可进行系统的各种功能操作"));
    gb_3->setFont(pb_font());
    // Full red plus full blue: 255 + 16711680 = 16711935.
    set_text_color(gb_3, 255 + 65536 * 255);
    place(gb_3, 18, 8, 1920, 796);
    gb_1 = group(this, QString(), 46, 80, 700, 690);
    p_1 = new bc_o_picture(this);
    place(p_1, 64, 120, 664, 630);
    p_1->set_picturename(QStringLiteral("Res\\logo.jpg"));
    gb_2 = group(this, QString(), 770, 80, 1140, 690);

    st_1 = label(this, QStringLiteral("用户名称："), 810, 196, 280, 64);
    ddlb_userid = new QComboBox(this);
    ddlb_userid->setFont(pb_font(QStringLiteral("宋体"), 10));
    ddlb_userid->setEditable(false);
    place(ddlb_userid, 1090, 180, 780, 96);
    st_2 = label(this, QStringLiteral("用户密码："), 810, 356, 280, 64);
    sle_userpassword = new QLineEdit(this);
    sle_userpassword->setFont(pb_font(QStringLiteral("宋体"), 10));
    sle_userpassword->setEchoMode(QLineEdit::Password);
    place(sle_userpassword, 1090, 340, 780, 96);
    cb_login = button(this, QStringLiteral("确定(&O)"), 1090, 560, 370, 112);
    cb_exit = button(this, QStringLiteral("取消(&X)"), 1500, 560, 370, 112);

    setTabOrder(ddlb_userid, sle_userpassword);
    setTabOrder(sle_userpassword, cb_login);
    setTabOrder(cb_login, cb_exit);
    set_cancel_button(cb_exit);

    connect(cb_login, &QPushButton::clicked, this, &bc_w_login::ue_login);
    // Cancelling returns an empty string, which the opener tells apart from "T".
    connect(cb_exit, &QPushButton::clicked, this, [this] { close_with_return(this, QString()); });
    connect(sle_userpassword, &QLineEdit::returnPressed, this, &bc_w_login::ue_login);
}

void bc_w_login::on_open() {
    pqx_w_master::on_open();
    // Forgets the key of an earlier login, so a reopened dialog that is cancelled reports 0.
    verified_autoid_ = 0;
    fill_users();
    sle_userpassword->setFocus();
    is_appname = oem_text(QStringLiteral("软件名"));
    if (!is_appname.isEmpty())
        p_1->set_picturename(QStringLiteral("Res\\oem\\logo.jpg"));
}

// Rows are collected first and put into the combo box after sorting. If the query can't be opened,
// the list stays empty and ue_login asks for a user.
void bc_w_login::fill_users() {
    struct item {
        QString text;
        QString userid;
    };
    std::vector<item> items;
    sql_cursor users(sqlca());
    if (users.open(QStringLiteral("select userid, username from bc_t_user"))) {
        QString userid;
        QString username;
        // Each fetch overwrites the two variables, so their values are copied into an item at
        // once: id "u1" with name "Ann" becomes "u1(Ann)".
        while (users.fetch({userid, username}) == 0)
            items.push_back({userid + QLatin1Char('(') + username + QLatin1Char(')'), userid});
        users.close();
    }
    // The list orders its items by their text, whatever the order of the rows.
    std::stable_sort(items.begin(), items.end(), [](const item& a, const item& b) {
        // Texts that differ only in case compare as equal, and the stable sort leaves them in row
        // order.
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    ddlb_userid->clear();
    for (const item& i : items)
        ddlb_userid->addItem(i.text, i.userid);
    ddlb_userid->setCurrentIndex(items.empty() ? -1 : 0);
}

void bc_w_login::ue_login() {
    // The id comes from the item's data; cutting it out of the text would fail for an id that
    // contains a bracket.
    const QString userid =
        ddlb_userid->currentIndex() < 0 ? QString() : ddlb_userid->currentData().toString();
    const QString password = sle_userpassword->text();
    if (userid.isEmpty()) {
        messagebox(gs_sysname, QStringLiteral("请选择用户名称!"), mb_icon::exclamation, mb_buttons::ok);
        ddlb_userid->setFocus();
        return;
    }
    const std::optional<user_rows::row> user = user_rows::verified(userid, password);
    // A verified row with a blank user name is refused as well, with the same message as a wrong
    // password.
    if (!user || user->username.trimmed().isEmpty()) {
        refuse();
        return;
    }
    // Runs only after the check has succeeded, so the password handed on is known to match this
    // row.
    user_rows::rehash_when_needed(*user, password);
    gs_userid = userid;
    gs_username = user->username;
    // Set before closing, because the opener reads it as soon as the modal call returns.
    verified_autoid_ = user->autoid;
    close_with_return(this, QStringLiteral("T"));
}

// Keeps the dialog open with the chosen user, so that only the password has to be typed again.
void bc_w_login::refuse() {
    messagebox(gs_sysname, QStringLiteral("用户登录密码错误!"), mb_icon::stopsign, mb_buttons::ok);
    sle_userpassword->clear();
    sle_userpassword->setFocus();
}
