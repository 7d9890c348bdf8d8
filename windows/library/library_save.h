#pragma once
// Saves of the operator's windows, each one operator's unit of work on sqlca.
#include <functional>

class pqx_o_dw;

// Runs `writes` (false after a failure it has shown, or one the caller reports) and commits, in one unit;
// on any failure everything is rolled back. A save refused inside another is told to the operator. True
// when committed.
bool run_in_unit(const std::function<bool()>& writes);

// Sends the list's changes, runs `more` (further writes of the same unit; false after it has said why)
// and commits, or rolls everything back; the list's change flags are cleared either way. True when
// stored. A failure has been shown to the operator (also a save refused inside another).
bool save_library_list(pqx_o_dw& dw, const std::function<bool()>& more = {});
