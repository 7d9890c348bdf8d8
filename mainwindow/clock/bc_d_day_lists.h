#pragma once
// The DataWindow objects of the main window's three hidden day lists. No weekday is tested in the
// database; the engines that read the lists test the weekday flags themselves.
#include "platform/datawindow/dw_object.h"

// Every bell task, sorted by its time of day: taskid, taskname, tasktime, week1flag … week7flag, lingtype.
dw_object bc_d_ds_lingtask();
// The music tasks but the default playlist that are not stopped and whose date range holds the day:
// taskid, taskname, taskbegdate, taskenddate, taskbegtime, taskendtime, taskvolume, playmode, stopflag,
// week1flag … week7flag. Arguments: the day (adt_today) and the day after it (adt_next), both at
// midnight, so that a range bound carrying a time of day still counts for its whole date. Sorted by
// taskid.
dw_object bc_d_ds_playtask_today();
// The broadcast tasks that are not stopped and whose date range holds the day, with the same two
// arguments: taskid, tasktopic, taskcontent, begdate, enddate, begtime, endtime, interval,
// weekflag1 … weekflag7, dingflag, vsid, bmid, bcflag, timeout, tasklevel, stopflag.
dw_object bc_d_ds_bctask_today();
