#pragma once
// The draft form: one row of bc_t_draft by its key (argument ai_id).
#include "platform/datawindow/dw_object.h"

// The longest draft text the column holds; the text import refuses longer files.
inline constexpr int draft_content_limit = 32766;

dw_object bc_d_view_draft();
