/*
 * Decides whether an open window may still write, from the login state and its loaded record.
 */
#include "windows/frame/session_guard.h"

#include "app/globals.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dwview.h"
#include "platform/runtime/message_box.h"

// The id is a copy but the right is a reference to the global flag, so a right withdrawn later
// counts at once.
session_guard::session_guard(const bool& right) : userid_(gb_login ? gs_userid : QString()), right_(right) {}

bool session_guard::allows_save() const {
    if (gb_login && right_ && !userid_.isEmpty() && gs_userid == userid_)
        return true;
    messagebox(gs_sysname, QStringLiteral("登录已失效，请重新登录后再保存！"), mb_icon::stopsign);
    return false;
}

bool record_present(const pqx_w_dwview& w) {
    if (w.is_mode != QLatin1String("E") || w.dw_1->rowcount() > 0)
        return true;
    messagebox(gs_sysname, QStringLiteral("该记录已不存在，不能保存！"), mb_icon::stopsign);
    return false;
}
