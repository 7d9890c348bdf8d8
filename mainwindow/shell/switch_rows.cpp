#include "mainwindow/shell/switch_rows.h"

#include "foundation/pqx_f_sqlresult.h"
#include "platform/sql/transaction.h"

namespace switch_rows {

bool read(qint32 parmid) {
    nstring value;
    if (!sqlca().select_into(QStringLiteral("select parmvalue from bc_t_parm where parmid = ?"), {parmid},
                             {value}))
        return false;
    return value && value->trimmed() == QLatin1String("T");
}

bool store(qint32 parmid, bool on) {
    sqlca().execute(QStringLiteral("update bc_t_parm set parmvalue = ? where parmid = ?"),
                    {on ? QStringLiteral("T") : QStringLiteral("F"), parmid});
    if (!pqx_f_sqlresult()) {
        sqlca().rollback();
        return false;
    }
    sqlca().commit();
    return true;
}

}  // namespace switch_rows
