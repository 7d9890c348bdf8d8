#pragma once
// The background-music form: one row of bc_t_bm by its key (argument an_bmid).
#include "platform/datawindow/dw_object.h"

dw_object bc_d_view_bmmusic();
