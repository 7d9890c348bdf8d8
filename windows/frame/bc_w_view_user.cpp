/*
 * Shows one user record and adds checks and a password write to the save it inherits from
 * pqx_w_dwview. ue_save lets the base class's save run only once the mode, the record, the session
 * and, for a new user, the initial password are in order. It leaves that password in initial_,
 * where wf_save_more picks it up, hashes it and stores it under the new row's key. The session is
 * captured at construction, so the window has to be created while its user is logged in.
 */
#include "windows/frame/bc_w_view_user.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include "app/globals.h"
#include "app/installation.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/main_window.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "mainwindow/shell/user_rows.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/settings.h"
#include "platform/sql/transaction.h"
#include "windows/frame/bc_d_view_user.h"

TOLVANE_WINDOW(bc_w_view_user)

bc_w_view_user::bc_w_view_user(QWidget* parent) : pqx_w_dwview(parent), session_(gb_right9) {
    setWindowTitle(QStringLiteral("用户"));
    set_size(1289, 892);
    gb_1->setGeometry(pbrect(14, 12, 1234, 640));
    dw_1->setGeometry(pbrect(27, 24, 1193, 616));
    dw_1->set_dataobject(bc_d_view_user());
    cb_save->setGeometry(pbrect(503, 660, 370, 120));
    cb_cancel->setGeometry(pbrect(878, 660, 370, 120));
    for (QPushButton* b : {cb_save, cb_cancel})
        b->setCursor(Qt::PointingHandCursor);
    cb_edittask = new pqx_o_cb(this);
    cb_edittask->setText(QStringLiteral("编辑用户"));
    // Both buttons share one rectangle, so ue_view has to raise this one as well as show it.
    cb_edittask->setGeometry(cb_save->geometry());
    cb_edittask->hide();
    connect(cb_edittask, &QAbstractButton::clicked, this, [this] { cb_edittask_clicked(); });
    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this, [this] { dw_1->retrieve({wf_getparm(2)}); });
}

void bc_w_view_user::ue_new() {
    pqx_w_dwview::ue_new();
    dw_1->setcolumn(QStringLiteral("userid"));
    dw_1->setFocus();
}

void bc_w_view_user::ue_view() {
    pqx_w_dwview::ue_view();
    cb_edittask->show();
    cb_edittask->raise();
}

void bc_w_view_user::ue_save() {
    if (is_mode != QLatin1String("N") && is_mode != QLatin1String("E"))
        return;
    // Text still being typed reaches the row here, before the base class's save works on it.
    dw_1->accepttext();
    if (!record_present(*this) || !session_.allows_save())
        return;
    // The password is looked up before anything is written, so a missing one stops the save with
    // the database untouched.
    if (is_mode == QLatin1String("N")) {
        initial_ = settings::get(installation::initial_password_key);
        if (initial_.isEmpty()) {
            messagebox(gs_sysname, QStringLiteral("没有设置初始密码，不能增加用户！"), mb_icon::stopsign);
            return;
        }
    }
    pqx_w_dwview::ue_save();
}

bool bc_w_view_user::wf_save_more() {
    if (is_mode != QLatin1String("N"))
        return true;
    // The new row's key, found by its id (ids are unique), takes the hashed initial password in the same
    // unit: a user is never stored without a password.
    const QString userid = dw_1->getitemstring(1, QStringLiteral("userid")).value_or(QString());
    qint32 autoid = 0;
    transaction& t = sqlca();
    // autoid starts at 0; the password is written only after the lookup has succeeded with sqlcode
    // 0, so that start value isn't used as a key.
    if (t.select_into(QStringLiteral("SELECT autoid FROM bc_t_user WHERE userid = ?"), {userid}, {autoid}) &&
        t.sqlcode == 0 && user_rows::write_password(autoid, initial_))
        return true;
    messagebox(gs_sysname, QStringLiteral("用户密码保存失败，用户没有增加！"), mb_icon::stopsign);
    return false;
}

void bc_w_view_user::cb_edittask_clicked() {
    close();
    // The list's current row is still this user: the page's own edit makes its checks and opens the
    // record again in edit mode, after this window's wait has ended.
    if (bc_w_main* w = main_window()) {
        QPointer<pqx_o_cb> edit = w->tab_b->tabpage_sys->cb_user_edit;
        // The zero timer fires once control is back in the event loop; the QPointer becomes null
        // if the button is destroyed before then.
        QTimer::singleShot(0, edit, [edit] {
            if (edit)
                edit->click();
        });
    }
}
