#pragma once
// What the record windows of broadcast tasks, drafts, voice schemes and background music share.
#include <QString>

class QRect;
class QWidget;
class dw_object;
class pqx_o_cb;
class pqx_o_dw;
class pqx_w_dwview;

namespace record_window {

// The largest key of `table` plus 1 (1 for an empty table). Both names are the program's own constants.
qint32 next_key(const char* table, const char* column);
// The key of the form's record as text ("" without a row).
QString key_of(pqx_o_dw* form, const char* column);
// Makes `column` the form's current column and gives the form the focus.
void put_cursor(pqx_o_dw* form, const char* column);
// Shows `form` in the window's dw_1 at `at` inside the frame `frame` (layout
// units); dw_1 loads the record whose key is field 2 of the window's parameter.
void show_form(pqx_w_dwview* window, const dw_object& form, const QRect& frame, const QRect& at);
// The edit button of view mode, hidden until then, lying on the save button.
pqx_o_cb* edit_button(pqx_w_dwview* window, const QString& text);
// A button of the windows' button row: the program's font, the hand pointer, out of the tab order.
pqx_o_cb* row_button(QWidget* parent, const QString& text, int x, int y, int width, int height);

}  // namespace record_window
