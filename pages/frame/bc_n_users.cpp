/*
 * Runs the user list and its buttons, with checks layered so that each helper shows its own
 * message and the caller just returns. A change passes the administrator check, then the
 * current-row check, then, for editing and deleting, the protection of the administrator's
 * account. Afterwards the list is brought in line with the database: fully reloaded after an
 * addition or a failed deletion, one row after an edit. Rows are counted from one, and the row
 * number obtained from the checks is used for the rest of the action.
 */
#include "pages/frame/bc_n_users.h"

#include "app/globals.h"
#include "app/installation.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_w_fail.h"
#include "foundation/pqx_w_sucess.h"
#include "foundation/window_parm.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "mainwindow/shell/user_rows.h"
#include "pages/frame/page_clicks.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/settings.h"
#include "windows/frame/bc_d_brow_user.h"
#include "windows/frame/bc_w_view_user.h"
#include "windows/library/library_save.h"

namespace {

const QString admin = QStringLiteral("Admin");

}  // namespace

bc_n_users::bc_n_users(bc_w_main& main) : w(main) {
    tabpage_sys* page = w.tab_b->tabpage_sys;
    // The list gets its definition and its load routine here, before the first page entry asks it
    // to retrieve.
    page->dw_user->set_dataobject(bc_d_brow_user());
    page->dw_user->retrieve_body = [this] { dw_user_ue_retrieve(); };
    // A double-click presses the view button, so both take one path; click() does nothing while
    // the button is disabled.
    QObject::connect(page->dw_user, &dw_control::event_doubleclicked, page->cb_user_view,
                     [page] { page->cb_user_view->click(); });
    on_clicked(page->cb_user_new, this, &bc_n_users::cb_user_new_clicked);
    on_clicked(page->cb_user_edit, this, &bc_n_users::cb_user_edit_clicked);
    on_clicked(page->cb_user_delete, this, &bc_n_users::cb_user_delete_clicked);
    on_clicked(page->cb_user_view, this, &bc_n_users::cb_user_view_clicked);
    on_clicked(page->cb_user_resetpassword, this, &bc_n_users::cb_user_resetpassword_clicked);
}

bc_o_dw& bc_n_users::list() const {
    return *w.tab_b->tabpage_sys->dw_user;
}

void bc_n_users::dw_user_ue_retrieve() {
    list().retrieve();
    list().of_selectrow();
}

bool bc_n_users::administrator() const {
    // Exact and case-sensitive: a gs_userid of "admin" is refused.
    if (gs_userid == admin)
        return true;
    messagebox(gs_sysname, QStringLiteral("只有管理员执行此项操作！"), mb_icon::stopsign);
    return false;
}

bool bc_n_users::current_user(const QString& prompt, long& row, QString& userid) const {
    // Below 1 means no current row, as in an empty list. `row` is written even then, so it may be
    // used only after true.
    row = list().getrow();
    if (row < 1) {
        messagebox(gs_sysname, prompt, mb_icon::stopsign);
        return false;
    }
    userid = list().getitemstring(row, QStringLiteral("userid")).value_or(QString());
    return true;
}

bool bc_n_users::changeable_user(const QString& prompt, const QString& refusal, long& row,
                                 QString& userid) const {
    // The administrator check comes first, so another user sees that message alone and is never
    // asked to pick a row.
    if (!administrator() || !current_user(prompt, row, userid))
        return false;
    if (userid != admin)
        return true;
    messagebox(gs_sysname, refusal, mb_icon::exclamation);
    return false;
}

void bc_n_users::cb_user_view_clicked() {
    long row = 0;
    QString userid;
    if (!current_user(QStringLiteral("请选择您要查看的用户！"), row, userid))
        return;
    bc_w_view_user view(&w);
    // The first parameter tells the window its mode, "V" here, "N" for a new user and "E" for
    // editing; the user id follows where there is one.
    open_with_parm(&view, make_parm({QStringLiteral("V"), userid}));
}

void bc_n_users::cb_user_new_clicked() {
    if (!administrator())
        return;
    bc_w_view_user view(&w);
    // A blank answer means there is nothing to show, and the list keeps its rows and position.
    if (open_with_parm(&view, make_parm({QStringLiteral("N")})).trimmed().isEmpty())
        return;
    list().ue_retrieve();
    // The reload highlights a row of its own, so the last row is made current and highlighted
    // afterwards.
    list().scrolltorow(list().rowcount());
    list().of_selectrow();
}

void bc_n_users::cb_user_edit_clicked() {
    long row = 0;
    QString userid;
    if (!changeable_user(QStringLiteral("请选择您要编辑的用户！"), QStringLiteral("管理员帐号不可编辑!"), row,
                         userid))
        return;
    bc_w_view_user view(&w);
    if (open_with_parm(&view, make_parm({QStringLiteral("E"), userid})).trimmed().isEmpty())
        return;
    // Fetches just the edited row again, so the other rows and the position stay.
    list().reselectrow(row);
}

void bc_n_users::cb_user_delete_clicked() {
    long row = 0;
    QString userid;
    if (!changeable_user(QStringLiteral("请选择您要删除的用户！"), QStringLiteral("管理员帐号不可删除!"), row,
                         userid))
        return;
    // Button 1 is the default and the only answer that goes on.
    if (messagebox(gs_sysname, QStringLiteral("您确定删除当前用户吗？"), mb_icon::question, mb_buttons::yesno,
                   1) != 1)
        return;
    // The row leaves the list first and the save then carries the deletion to the database, so a
    // failed save leaves the two out of step until the reload below.
    list().deleterow(row);
    if (!save_library_list(list())) {
        // The user is still in the database: list him again.
        list().retrieve();
        // The reload may find fewer rows than before: with row 5 and four rows left, it goes to
        // row 4.
        list().scrolltorow(std::min(row, list().rowcount()));
    }
    list().of_selectrow();
}

void bc_n_users::cb_user_resetpassword_clicked() {
    long row = 0;
    QString userid;
    // Uses the two checks directly instead of changeable_user, so the password of "Admin" can be
    // reset as well.
    if (!administrator() || !current_user(QStringLiteral("请选择您要进行密码重置的用户！"), row, userid))
        return;
    if (messagebox(gs_sysname, QStringLiteral("您确定将用户：%1的密码重置为初始密码吗？").arg(userid),
                   mb_icon::question, mb_buttons::yesno, 1) != 1)
        return;
    const QString initial = settings::get(installation::initial_password_key);
    const qint32 autoid = qint32(list().getitemnumber(row, QStringLiteral("autoid")).value_or(0));
    // An empty initial password is never written: the test stops before the unit starts and the
    // failure window opens, as it does when the write itself fails.
    if (!initial.isEmpty() && run_in_unit([&] { return user_rows::write_password(autoid, initial); }))
        open_popup(new pqx_w_sucess);
    else
        open_popup(new pqx_w_fail);
}
