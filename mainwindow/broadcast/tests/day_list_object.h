#pragma once
// The broadcast tasks' day list as the clock engine retrieves it, for tests and benchmarks that run
// the broadcasting engine without that engine: every active task (the caller inserts only today's).
#include "platform/datawindow/dw_object.h"

inline dw_object day_list_object() {
    dw_object o(QStringLiteral("bc_d_ds_bctask_today"));
    o.select = QStringLiteral(
        "SELECT taskid, tasktopic, taskcontent, begtime, endtime, interval, weekflag1, weekflag2, weekflag3, "
        "weekflag4, weekflag5, weekflag6, weekflag7, timeout, tasklevel FROM bc_t_bctask WHERE stopflag = 0");
    const char* const columns[][2] = {
        {"taskid", "long"},      {"tasktopic", "char(50)"}, {"taskcontent", "char(32766)"},
        {"begtime", "datetime"}, {"endtime", "datetime"},   {"interval", "long"},
        {"weekflag1", "long"},   {"weekflag2", "long"},     {"weekflag3", "long"},
        {"weekflag4", "long"},   {"weekflag5", "long"},     {"weekflag6", "long"},
        {"weekflag7", "long"},   {"timeout", "long"},       {"tasklevel", "long"}};
    for (const auto& c : columns)
        o.add_column({.name = QString::fromLatin1(c[0]), .type = QString::fromLatin1(c[1])});
    return o;
}
