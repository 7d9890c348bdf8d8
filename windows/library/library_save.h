#pragma once
// Saving the library's lists, each save one operator's unit of work on sqlca.
#include <functional>

class pqx_o_dw;

// Sends the list's changes, runs `more` (further writes of the same unit; false after it has said why)
// and commits, or rolls everything back; the list's change flags are cleared either way. True when
// stored. A failure has been shown to the operator (also a save refused inside another).
bool save_library_list(pqx_o_dw& dw, const std::function<bool()>& more = {});
