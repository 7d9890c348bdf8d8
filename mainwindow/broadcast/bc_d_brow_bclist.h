#pragma once
// Today's broadcast list: an external list (rows made in memory) of one line per broadcast time, shown
// as position, time ("hh:mm") and topic.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_brow_bclist();
