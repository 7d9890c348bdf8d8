#pragma once
// Saves a list's changes on sqlca and commits; on a refused update or commit the transaction is rolled
// back, the database-error window has shown why, and the answer is false. The change flags stay.
class pqx_o_dw;

bool save_list(pqx_o_dw& dw);
