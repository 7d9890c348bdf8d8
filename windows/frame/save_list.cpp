/*
 * Writes a list's pending changes and ends the transaction either way, by commit or by rollback.
 */
#include "windows/frame/save_list.h"

#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_dw.h"
#include "platform/sql/transaction.h"

bool save_list(pqx_o_dw& dw) {
    transaction& t = sqlca();
    if (!dw.of_update()) {
        t.rollback();
        return false;
    }
    if (!t.commit()) {
        // The error must survive this rollback, because pqx_f_sqlresult reports it next.
        t.rollback_keeping_error();
        pqx_f_sqlresult();
        return false;
    }
    return true;
}
