#pragma once
// The eleven columns of bc_t_lingtask as the timetable and the bell-task form both hold them: saved by
// taskid, the bell sound as a code table, the time as "hh:mm", the weekdays as check boxes.
#include "platform/datawindow/dw_object.h"

namespace lingtask_columns {

// Selects every column of bc_t_lingtask (with `where` appended) and adds the columns; tab order and
// editing are the caller's.
void add(dw_object& o, const QString& where = {});
// "星期一" … "星期日" for 1 to 7.
QString weekday(int day);

}  // namespace lingtask_columns
