/*
 * Stores a list's changes straight on sqlca, without a sql_unit around them.
 */
#include "windows/library/list_save.h"

#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_dw.h"
#include "platform/sql/transaction.h"

bool save_list(pqx_o_dw& dw) {
    transaction& t = sqlca();
    bool ok = dw.of_update();
    if (!ok) {
        t.rollback();
    } else if (!t.commit()) {
        // Must come before pqx_f_sqlresult(), which needs the commit's error kept.
        t.rollback_keeping_error();
        pqx_f_sqlresult();
        ok = false;
    }
    dw.of_resetupdate();
    return ok;
}
