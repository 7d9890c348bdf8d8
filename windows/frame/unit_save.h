#pragma once
// Saves of the frame's windows and pages, each one operator's unit of work on sqlca: everything is
// committed together or rolled back together, and a save refuses to start inside another.
#include <functional>

class pqx_o_dw;
class pqx_w_dwview;
class sql_unit;

// True when `unit` holds the transaction; otherwise tells the operator and answers false.
bool unit_held(const sql_unit& unit);

// A list's changes (deletions), committed; on a refused update or commit everything is rolled back, the
// database-error window has said why, and the answer is false. The change flags stay.
bool save_list(pqx_o_dw& dw);

// A record window's save: the required-field check, the form's update, `more` (further writes of the
// same unit; false after it has said why), the commit, then the window closes with "T". Any failure
// leaves the window open with the operator's input and nothing written.
bool save_record(pqx_w_dwview& w, const std::function<bool()>& more = {});
