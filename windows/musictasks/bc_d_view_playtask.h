#pragma once
// The music-task form: one row of bc_t_playtask by its key (argument al_taskid).
#include "platform/datawindow/dw_object.h"

dw_object bc_d_view_playtask();
