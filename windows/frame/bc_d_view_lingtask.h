#pragma once
// The form of one bell task (retrieve argument an_taskid): name, bell sound, time of day and the weekdays
// it rings on; saves to bc_t_lingtask by taskid.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_view_lingtask();
