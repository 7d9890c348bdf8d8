#pragma once
// A record window's save as one operator's unit of work on sqlca: everything is committed together or
// rolled back together, and a save refuses to start inside another.
#include <functional>

class pqx_w_dwview;

// The required-field check, the form's update and `more` (further writes of the same unit; false after
// it has said why) in one unit, then the window closes with "T". Any failure leaves the window open with
// the operator's input (its change flags kept) and nothing written.
bool save_record(pqx_w_dwview& w, const std::function<bool()>& more = {});
