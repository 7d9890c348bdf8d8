/*
 * Changes the current user's password from one dialog. ue_save passes three gates in order: the
 * old password must verify, the two new entries must agree, and the store must succeed. A failed
 * gate shows a message and leaves the window open. The window closes through close_with_return
 * with "T" after a successful store and with an empty string on cancel, so the caller can tell the
 * two apart.
 */
#include "mainwindow/shell/bc_w_userpassword.h"

#include <QGroupBox>
#include <QLabel>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_sle.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/page_controls.h"
#include "mainwindow/shell/user_rows.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/nullable.h"

TOLVANE_WINDOW(bc_w_userpassword)

using namespace page_controls;

namespace {

// The echo mode masks only what is drawn; text() still returns the typed characters for ue_save.
pqx_o_sle* password_edit(QWidget* parent, int x, int y) {
    auto* e = new pqx_o_sle(parent);
    e->setFont(pb_font());
    e->setEchoMode(QLineEdit::Password);
    place(e, x, y, 900, 88);
    return e;
}

}  // namespace

bc_w_userpassword::bc_w_userpassword(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("修改密码"));
    set_frame(true, true, false, false, false);
    set_size(1687, 760);
    // Keeps the closing of this dialog from counting as the last window closed, which would end
    // the program while the main window is hidden.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The group boxes are made before the rows because later siblings are stacked on top. gb_2
    // spans 184 to 484 and so encloses the edits at 232 to 320 and 360 to 448.
    gb_1 = group(this, QString(), 37, 16, 1600, 160);
    gb_2 = group(this, QString(), 37, 184, 1600, 300);
    st_1 = label(this, QStringLiteral("输入旧密码："), 110, 72, 420, 64);
    sle_old_password = password_edit(this, 560, 60);
    st_3 = label(this, QStringLiteral("输入新密码："), 110, 244, 420, 64);
    sle_new_password = password_edit(this, 560, 232);
    st_2 = label(this, QStringLiteral("确认新密码："), 110, 372, 420, 64);
    sle_sure_password = password_edit(this, 560, 360);
    cb_ok = button(this, QStringLiteral("确定(&O)"), 700, 540, 400, 112);
    cb_cancel = button(this, QStringLiteral("取消(&C)"), 1160, 540, 400, 112);

    setTabOrder(sle_old_password, sle_new_password);
    setTabOrder(sle_new_password, sle_sure_password);
    setTabOrder(sle_sure_password, cb_ok);
    setTabOrder(cb_ok, cb_cancel);
    for (QWidget* skipped :
         {static_cast<QWidget*>(st_1), static_cast<QWidget*>(st_2), static_cast<QWidget*>(st_3),
          static_cast<QWidget*>(gb_1), static_cast<QWidget*>(gb_2)})
        skipped->setFocusPolicy(Qt::NoFocus);
    set_cancel_button(cb_cancel);

    connect(cb_ok, &QPushButton::clicked, this, &bc_w_userpassword::ue_save);
    connect(cb_cancel, &QPushButton::clicked, this, &bc_w_userpassword::ue_cancel);
}

void bc_w_userpassword::on_open() {
    pqx_w_master::on_open();
    // Set here, so the title shows the user held in the globals at opening: name N with id 7 gives
    // "N(7) 修改密码".
    setWindowTitle(gs_username + QLatin1Char('(') + gs_userid + QStringLiteral(") 修改密码"));
    sle_old_password->setFocus();
}

void bc_w_userpassword::ue_save() {
    // The verified row also supplies the autoid that the store below needs.
    const std::optional<user_rows::row> user = user_rows::verified(gs_userid, sle_old_password->text());
    if (!user) {
        messagebox(QStringLiteral("错误"), QStringLiteral("旧密码错误!"), mb_icon::stopsign, mb_buttons::ok);
        sle_old_password->clear();
        sle_old_password->setFocus();
        return;
    }
    const QString password = trim_blanks(sle_new_password->text());
    // Both entries are trimmed before comparing, and that same trimmed text is stored. On a
    // mismatch the old password stays filled in.
    if (password != trim_blanks(sle_sure_password->text())) {
        messagebox(QStringLiteral("提示"), QStringLiteral("新密码和确认密码不一致,请检查!"),
                   mb_icon::exclamation, mb_buttons::ok);
        sle_new_password->clear();
        sle_sure_password->clear();
        sle_new_password->setFocus();
        return;
    }
    // After a failed store all entries remain, so OK can be pressed again.
    if (!user_rows::store_password(user->autoid, password)) {
        messagebox(QStringLiteral("错误"), QStringLiteral("密码修改失败!"), mb_icon::stopsign,
                   mb_buttons::ok);
        return;
    }
    close_with_return(this, QStringLiteral("T"));
}

void bc_w_userpassword::ue_cancel() {
    close_with_return(this, QString());
}
