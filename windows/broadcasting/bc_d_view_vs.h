#pragma once
// The voice-scheme form: one row of bc_t_vs by its key (argument ai_vsid).
#include "platform/datawindow/dw_object.h"

dw_object bc_d_view_vs();
