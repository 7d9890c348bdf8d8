/*
 * Turns sqlca's result code into yes or no; a null code counts as failure.
 */
#include "foundation/pqx_f_sqlresult.h"

#include "foundation/pqx_w_dberror.h"
#include "platform/sql/transaction.h"

bool pqx_f_sqlresult() {
    const transaction& t = sqlca();
    if (t.sqlcode && *t.sqlcode == 0)
        return true;
    pqx_w_dberror::show_error(t.sqlcode, t.sqlerrtext);
    return false;
}
