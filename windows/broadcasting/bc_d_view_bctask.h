#pragma once
// The broadcast-task form: one row of bc_t_bctask by its key (argument al_taskid).
#include "platform/datawindow/dw_object.h"

// The longest text the form keeps in TaskContent; the text import refuses longer files.
inline constexpr int bctask_content_limit = 32000;

dw_object bc_d_view_bctask();
