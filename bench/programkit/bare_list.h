#pragma once
// A list's retrieve done bare: the SELECT of its DataWindow object with the same arguments, every value
// read and thrown away (read_bare).
#include <QString>
#include <QVariantList>

#include "platform/datawindow/datastore.h"
#include "platform/datawindow/dw_sql.h"
#include "platform/testkit/bench_report.h"

// The rows read, -1 on an error.
inline long read_bare_list(const datastore& list, const QVariantList& arguments = {}) {
    dw_sql::statement st;
    QString error;
    transaction* t = list.gettransobject();
    if (!t ||
        !dw_sql::bind_select(list.dataobject().select, list.dataobject().arguments, arguments, st, error))
        return -1;
    return read_bare(*t, st.sql, st.params);
}
