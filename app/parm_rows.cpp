/*
 * Keeps parameters as text in bc_t_parm, read and written one row at a time through sqlca.
 */
#include "app/parm_rows.h"

#include "platform/sql/transaction.h"

namespace parm_rows {

nstring read(qint32 parmid) {
    nstring value;
    if (!sqlca().select_into(QStringLiteral("select parmvalue from bc_t_parm where parmid = ?"), {parmid},
                             {value}))
        return std::nullopt;
    return value;
}

bool write(qint32 parmid, const QString& value) {
    transaction& t = sqlca();
    if (!t.execute(QStringLiteral("update bc_t_parm set parmvalue = ? where parmid = ?"), {value, parmid}))
        return false;
    // An update that matches no row still succeeds, so the row count decides whether an insert is
    // needed.
    if (t.sqlnrows > 0)
        return true;
    return t.execute(QStringLiteral("insert into bc_t_parm (parmid, parmvalue) values (?, ?)"),
                     {parmid, value});
}

}  // namespace parm_rows
