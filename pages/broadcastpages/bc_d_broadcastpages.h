#pragma once
// The lists and views of the broadcast-task, draft and voice-scheme pages.
#include "platform/datawindow/dw_object.h"

// Broadcast tasks whose period shares a day with adt_beg..adt_end, by start time of day and key; its
// Content (topic then text) is worked out as each row is read.
dw_object bc_d_brow_bctask();
// The text of task al_taskid.
dw_object bc_d_view_bctask_taskcontent();
// Every draft; its Content (topic then text) is worked out as each row is read.
dw_object bc_d_brow_draft();
// The text of draft an_draftid, display-only.
dw_object bc_d_view_draftcontent();
// Every voice scheme by vsid.
dw_object bc_d_brow_vs();
// The background-music entries above 0 by bmid.
dw_object bc_d_brow_bmmusic();
