/*
 * Wraps an operator's writes in one sql_unit, so they are stored together or taken back together,
 * with a message for a refused unit or a failed commit.
 */
#include "windows/library/library_save.h"

#include "app/globals.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_dw.h"
#include "platform/runtime/message_box.h"
#include "platform/sql/transaction.h"

bool run_in_unit(const std::function<bool()>& writes) {
    sql_unit unit;
    if (!unit.ok()) {
        messagebox(gs_sysname, QStringLiteral("另一个保存操作正在进行，请稍后再试！"), mb_icon::exclamation);
        return false;
    }
    if (!writes()) {
        unit.rollback();
        return false;
    }
    if (!unit.commit()) {
        pqx_f_sqlresult();
        return false;
    }
    return true;
}

bool save_library_list(pqx_o_dw& dw, const std::function<bool()>& more) {
    // The && chain means `more` runs only after of_update() succeeded, and an empty `more` counts
    // as success.
    const bool ok = run_in_unit([&] { return dw.of_update() && (!more || more()); });
    dw.of_resetupdate();
    return ok;
}
