/*
 * Works on a list's numeric key column, skipping rows whose key is null.
 */
#include "foundation/list_rows.h"

#include "foundation/pqx_o_dw.h"

namespace list_rows {

QString key_text(pqx_o_dw& list, long row, const char* key) {
    const nnumber v = list.getitemnumber(row, QString::fromLatin1(key));
    return v ? QString::number(qint64(*v)) : QString();
}

void select_newest(pqx_o_dw& list, const char* key) {
    const QString column = QString::fromLatin1(key);
    long newest = 0;
    double highest = 0;
    for (long r = 1; r <= list.rowcount(); ++r) {
        const nnumber v = list.getitemnumber(r, column);
        // The test for 0 lets the first key win whatever its value, so -5 and -3 give -3; equal
        // keys keep the earlier row.
        if (v && (newest == 0 || *v > highest)) {
            newest = r;
            highest = *v;
        }
    }
    if (newest > 0)
        list.scrolltorow(newest);
    list.of_selectrow();
}

}  // namespace list_rows
