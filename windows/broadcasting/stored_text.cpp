/*
 * Guards an immediate broadcast at two points: speaker before the stored text is read, and found
 * directly after that read, since it judges by the status the last statement left in the shared
 * transaction.
 */
#include "windows/broadcasting/stored_text.h"

#include "app/globals.h"
#include "foundation/pqx_f_sqlresult.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/main_window.h"
#include "platform/runtime/message_box.h"
#include "platform/sql/transaction.h"

namespace stored_text {

bc_w_main* speaker(const QString& busy) {
    bc_w_main* main = main_window();
    if (main && main->ib_broadcast) {
        messagebox(gs_sysname, busy, mb_icon::exclamation, mb_buttons::ok);
        return nullptr;
    }
    return main;
}

bool found(const QString& what) {
    const transaction& t = sqlca();
    // 100 means that no row was found and gets its own message; other results are left to
    // pqx_f_sqlresult.
    if (t.sqlcode && *t.sqlcode == 100) {
        messagebox(gs_sysname, QStringLiteral("该%1已被删除，无法播音！").arg(what), mb_icon::exclamation,
                   mb_buttons::ok);
        return false;
    }
    return pqx_f_sqlresult();
}

}  // namespace stored_text
