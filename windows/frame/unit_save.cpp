#include "windows/frame/unit_save.h"

#include "app/globals.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dwview.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"

namespace {

// Updates `dw`, runs `more` and commits, all in one unit.
bool update_and_commit(pqx_o_dw& dw, const std::function<bool()>& more) {
    sql_unit unit;
    if (!unit_held(unit))
        return false;
    if (!dw.of_update() || (more && !more())) {
        unit.rollback();
        return false;
    }
    if (!unit.commit()) {
        pqx_f_sqlresult();
        return false;
    }
    return true;
}

}  // namespace

bool unit_held(const sql_unit& unit) {
    if (unit.ok())
        return true;
    messagebox(gs_sysname, QStringLiteral("另一个保存操作正在进行，请稍后再试！"), mb_icon::exclamation);
    return false;
}

bool save_list(pqx_o_dw& dw) {
    return update_and_commit(dw, {});
}

bool save_record(pqx_w_dwview& w, const std::function<bool()>& more) {
    if (!w.dw_1->of_check() || !update_and_commit(*w.dw_1, more))
        return false;
    w.dw_1->of_resetupdate();
    w.ib_edit = false;
    close_with_return(&w, QStringLiteral("T"));
    return true;
}
