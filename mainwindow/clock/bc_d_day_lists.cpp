/*
 * Builds the descriptions of three day lists, each with its columns and the SELECT that fills
 * them. One shared builder adds the columns and collects their names in the same pass, so the two
 * cannot drift apart. The public functions supply the table, the columns around the weekday flags
 * and the condition, then add a sort order or the two date arguments where the list needs them.
 */
#include "mainwindow/clock/bc_d_day_lists.h"

#include <QStringList>
#include <initializer_list>
#include <utility>

namespace {

using column_list = std::initializer_list<std::pair<const char*, const char*>>;

// Puts the numbers 1 to 7 into the pattern: "week%1flag" gives week1flag to week7flag,
// "weekflag%1" gives weekflag1 to weekflag7. The clock engine looks a flag up by Qt's dayOfWeek(),
// so 1 is Monday.
QStringList week_columns(const char* pattern) {
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names << QString::fromLatin1(pattern).arg(day);
    return names;
}

// A read-only list of `table`'s columns: the first ones as given, then seven weekday flags named by
// `week_pattern`, then the rest.
dw_object day_list(const char* name, const char* table, column_list before, const char* week_pattern,
                   column_list after, const QString& where) {
    dw_object o(QString::fromLatin1(name), dw_presentation::tabular);
    QStringList names;
    auto add = [&](const QString& column, const QString& type) {
        names << column;
        // The name has already been appended, so the size is 1 for the first column only; that
        // makes taskid, which each list puts first, the key.
        o.add_column({.name = column, .type = type, .key = names.size() == 1});
    };
    for (const auto& [column, type] : before)
        add(QString::fromLatin1(column), QString::fromLatin1(type));
    for (const QString& flag : week_columns(week_pattern))
        add(flag, QStringLiteral("int"));
    for (const auto& [column, type] : after)
        add(QString::fromLatin1(column), QString::fromLatin1(type));
    o.select =
        QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), QString::fromLatin1(table));
    // An empty condition must add no WHERE at all, or the statement would be invalid; the bell
    // list relies on this.
    if (!where.isEmpty())
        o.select += QStringLiteral(" WHERE ") + where;
    return o;
}

// The order counts: the clock engine passes today and then tomorrow by position. The names must
// match :adt_today and :adt_next in the conditions.
void take_the_day(dw_object& o) {
    o.arguments = {{QStringLiteral("adt_today"), QStringLiteral("date")},
                   {QStringLiteral("adt_next"), QStringLiteral("date")}};
}

}  // namespace

// Has no condition and no arguments, so it is retrieved without dates and a change of day alone
// does not alter its rows.
dw_object bc_d_ds_lingtask() {
    dw_object o = day_list("bc_d_ds_lingtask", "bc_t_lingtask",
                           {{"taskid", "long"}, {"taskname", "char(50)"}, {"tasktime", "datetime"}},
                           "week%1flag", {{"lingtype", "int"}}, QString());
    o.sort = QStringLiteral("tasktime A");
    return o;
}

// For 6 March the arguments are 6 and 7 March at midnight. A task starting on 6 March at 15:00 is
// before adt_next and counts; one ending on 6 March at 00:00 is not before adt_today and counts
// too.
dw_object bc_d_ds_playtask_today() {
    dw_object o = day_list("bc_d_ds_playtask_today", "bc_t_playtask",
                           {{"taskid", "long"},
                            {"taskname", "char(50)"},
                            {"taskbegdate", "datetime"},
                            {"taskenddate", "datetime"},
                            {"taskbegtime", "datetime"},
                            {"taskendtime", "datetime"},
                            {"taskvolume", "int"},
                            {"playmode", "int"},
                            {"stopflag", "int"}},
                           "week%1flag", {},
                           QStringLiteral("taskid > 0 AND stopflag = 0 AND taskbegdate < :adt_next AND "
                                          "taskenddate >= :adt_today"));
    // Of overlapping tasks the last in the list is current: the order is the task numbers'.
    o.sort = QStringLiteral("taskid A");
    take_the_day(o);
    return o;
}

// bcflag is selected but not tested, so a task already marked as broadcast is still in the list.
// No sort is set either, so a reader must not rely on the order of the rows.
dw_object bc_d_ds_bctask_today() {
    dw_object o = day_list("bc_d_ds_bctask_today", "bc_t_bctask",
                           {{"taskid", "long"},
                            {"tasktopic", "char(50)"},
                            {"taskcontent", "char(32766)"},
                            {"begdate", "datetime"},
                            {"enddate", "datetime"},
                            {"begtime", "datetime"},
                            {"endtime", "datetime"},
                            {"interval", "long"}},
                           "weekflag%1",
                           {{"dingflag", "int"},
                            {"vsid", "long"},
                            {"bmid", "long"},
                            {"bcflag", "int"},
                            {"timeout", "long"},
                            {"tasklevel", "int"},
                            {"stopflag", "int"}},
                           QStringLiteral("stopflag = 0 AND begdate < :adt_next AND enddate >= :adt_today"));
    take_the_day(o);
    return o;
}
