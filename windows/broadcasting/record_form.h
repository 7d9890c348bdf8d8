#pragma once
// Building the one-record forms of the record windows: a free-form object over one row of a table,
// read by its key and saved back to that table, and the edit styles its columns use.
#include <QRect>
#include <QVariant>
#include <vector>

#include "platform/datawindow/dw_object.h"

namespace record_form {

// The row of `table` whose key column `key` (a long) equals the one number argument `argument` of
// `select`; saved to `table` by that key.
dw_object make(const char* name, const QString& select, const char* argument, const char* table,
               const char* key, int detail_height);
// A saved column; tab 0 keeps the keyboard from reaching it.
dw_object::column& column(dw_object& o, const char* name, const char* type, int tab = 0,
                          QVariant initial = {}, dw_object::editing edit = {});
// A plain edit of at most `limit` characters, over several lines when `multiline`.
dw_object::editing text(int limit, bool multiline = false);
dw_object::editing mask(const char* pattern, const char* spin = "");
dw_object::editing check_box(const QString& text);
dw_object::editing code_table(std::vector<dw_object::code> values);
dw_object::editing drop_down(dw_object list, const char* data, const char* display);
// The column `name` at `field` with its label "<name>_t" at `label`, the text the required-field check
// names it by.
void labelled(dw_object& o, const char* name, const QString& label, const QRect& at_label,
              const QRect& at_field);

}  // namespace record_form
