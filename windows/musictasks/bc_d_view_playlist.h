#pragma once
// A music task's songs: the rows of bc_t_playlist of task :an_taskid that are no favourites, by
// musicorder; saved to bc_t_playlist, whose musicid the database assigns. Every cell is display only.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_view_playlist();
