#pragma once
// The draft picker's list and preview.
#include "platform/datawindow/dw_object.h"

// Every draft: draftid, content (name followed by text, filled in by the picker after each retrieve;
// the keyword searches it), draftname (shown with its row number) and draftcontent.
dw_object bc_d_select_draft();
// The text of the draft of argument ai_id, under the caption "文稿内容：". Never saved.
dw_object bc_d_select_draft_content();
