#pragma once
// What the record windows of broadcast tasks, drafts, voice schemes and background music share.
#include <QString>

class QWidget;
class pqx_o_cb;
class pqx_o_dw;

namespace record_window {

// The largest key of `table` plus 1 (1 for an empty table). Both names are the program's own constants.
qint32 next_key(const char* table, const char* column);
// The key of the form's record as text ("" without a row).
QString key_of(pqx_o_dw* form, const char* column);
// Makes `column` the form's current column and gives the form the focus.
void put_cursor(pqx_o_dw* form, const char* column);
// A button of the windows' button row: the program's font, the hand pointer, out of the tab order.
pqx_o_cb* row_button(QWidget* parent, const QString& text, int x, int y, int width, int height);

}  // namespace record_window
