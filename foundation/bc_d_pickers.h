#pragma once
// The DataWindow objects of the three pickers: a one-row, one-column selection object each, and the
// drop-down list behind its column. The broadcast-task form uses bc_d_dddw_vs and bc_d_dddw_bm too.
#include "platform/datawindow/dw_object.h"

// Every voice scheme of bc_t_vs by id: vsid, vsname (shown).
dw_object bc_d_dddw_vs();
// Every background music of bc_t_bm by id: bmid, bmname (shown), bmpath.
dw_object bc_d_dddw_bm();
// Every music category of bc_t_musicclass by order, then id: classid, classname (shown), classorder.
dw_object bc_d_dddw_musicclass_all();
// The music categories a song can belong to (classid > 0) by id: classid, classname (shown), classorder.
dw_object bc_d_dddw_musicclass();

// Rows made by the program; one number column showing its drop-down list's name.
dw_object bc_d_select_vs();
dw_object bc_d_select_bm();
dw_object bc_d_ddlb_musicclass();
