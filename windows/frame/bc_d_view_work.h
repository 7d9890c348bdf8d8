#pragma once
// The working periods of the seven weekdays, Monday first: begin and end as "hh:mm", saved by workid.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_view_work();
