#pragma once
// The lists of the favourite-songs, music-task and music-library pages.
#include "platform/datawindow/dw_object.h"

// The favourite songs: rows of task 0 with hotflag 1; saved to bc_t_playlist, whose musicid the
// database assigns.
dw_object bc_d_brow_hotlist();
// The music tasks other than task 0 whose dates share a day with adt_beg..adt_end, by daily start time
// and key; playflag marks the task whose list is current.
dw_object bc_d_brow_playtask();
// The library songs whose classid lies from al_beg to al_end, by musicorder; read only.
dw_object bc_d_brow_music1();
