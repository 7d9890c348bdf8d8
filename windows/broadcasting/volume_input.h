#pragma once
// The OK of the volume inputs: the typed value is answered when it lies within 0 to 100 (a text without
// a number reads as 0), else `refusal` is shown under the display name and the edit takes the focus.
class QString;
class pqx_o_em;
class pqx_w_master;

// True when `window` closed with the typed text as its answer.
bool answer_volume(pqx_w_master* window, pqx_o_em* edit, const QString& refusal);
