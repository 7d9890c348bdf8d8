/*
 * Holds the part of the bell-task definition that does not depend on the layout: select, update
 * table, columns, initial values and weekday names. The grid and the form call add first and then
 * place or adjust the columns by name.
 */
#include "windows/frame/bc_d_lingtask_columns.h"

namespace lingtask_columns {

// Counts from 1, so day 1 reads names[0]; a day outside 1 to 7 gives a null string instead of
// reading past the array.
QString weekday(int day) {
    static const char* const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return day >= 1 && day <= 7 ? QString::fromUtf8(names[day - 1]) : QString();
}

void add(dw_object& o, const QString& where) {
    // The condition is joined on as it stands and must bring its own leading blank, as " WHERE
    // taskid = :an_taskid" does.
    o.select = QStringLiteral(
                   "SELECT taskid, taskname, lingtype, tasktime, week1flag, week2flag, week3flag, week4flag, "
                   "week5flag, week6flag, week7flag FROM bc_t_lingtask") +
               where;
    o.update_table = QStringLiteral("bc_t_lingtask");
    o.add_column(
        {.name = QStringLiteral("taskid"), .type = QStringLiteral("long"), .key = true, .update = true});
    o.add_column({.name = QStringLiteral("taskname"), .type = QStringLiteral("char(50)"), .update = true});
    dw_object::column& type =
        o.add_column({.name = QStringLiteral("lingtype"), .type = QStringLiteral("int"), .update = true});
    type.initial = 0;
    type.edit.values = {{QStringLiteral("连续铃声"), 0}, {QStringLiteral("间隙铃声"), 1}};
    o.add_column({.name = QStringLiteral("tasktime"),
                  .type = QStringLiteral("datetime"),
                  .update = true,
                  .format = QStringLiteral("hh:mm")});
    for (int day = 1; day <= 7; ++day) {
        dw_object::column& flag = o.add_column(
            {.name = QStringLiteral("week%1flag").arg(day), .type = QStringLiteral("int"), .update = true});
        // A new task starts with all seven days ticked.
        flag.initial = 1;
        flag.edit.style = dw_edit_style::checkbox;
    }
}

}  // namespace lingtask_columns
