#pragma once
// What the pages' lists share: a row's key as text and picking the newest row after a reload.
#include <QString>

class pqx_o_dw;

namespace list_rows {

// The key column of `row` as plain digits; empty when the row has none.
QString key_text(pqx_o_dw& list, long row, const char* key);
// Makes the row with the highest `key` current and highlights it alone (the row just added).
void select_newest(pqx_o_dw& list, const char* key);

}  // namespace list_rows
