#pragma once
// Saving a list of the library's windows as one unit of work.
class pqx_o_dw;

// Sends the list's changes and commits them, or rolls everything back; the list's change flags are
// cleared either way. True when the changes are stored. A failure has been shown to the operator.
bool save_list(pqx_o_dw& dw);
