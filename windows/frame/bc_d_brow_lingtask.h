#pragma once
// The bell timetable: every bell task in the order of its time of day, read-only; saves deletions.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_brow_lingtask();
