#pragma once
// A record window opened on a record that is no longer stored can't save (nothing would be written).
class pqx_w_dwview;

// After the form's load: with no row, saving is turned off and the operator told why. True when gone.
bool disable_save_when_gone(pqx_w_dwview& w);
