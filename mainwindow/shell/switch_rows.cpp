/*
 * Turns a bc_t_parm row into a bool and back; store ends sqlca's open transaction either way, so
 * earlier uncommitted work on it is committed or rolled back too.
 */
#include "mainwindow/shell/switch_rows.h"

#include "app/parm_rows.h"
#include "foundation/pqx_f_sqlresult.h"
#include "platform/sql/transaction.h"

namespace switch_rows {

bool read(qint32 parmid) {
    const nstring value = parm_rows::read(parmid);
    return value && value->trimmed() == QLatin1String("T");
}

bool store(qint32 parmid, bool on) {
    parm_rows::write(parmid, on ? QStringLiteral("T") : QStringLiteral("F"));
    if (!pqx_f_sqlresult()) {
        sqlca().rollback();
        return false;
    }
    sqlca().commit();
    return true;
}

}  // namespace switch_rows
