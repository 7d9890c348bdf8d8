/*
 * Builds a one-row free-form object in steps: make lays down the query, its number argument and
 * the key, column adds the saved columns, and labelled puts a column and its label on the form.
 * The editing helpers each return a fresh edit style to be handed to column. No state is kept
 * between calls, as everything goes into the object passed in. labelled finds its column by name,
 * so that name has to match the one given to column.
 */
#include "windows/broadcasting/record_form.h"

#include <memory>

namespace record_form {

dw_object make(const char* name, const QString& select, const char* argument, const char* table,
               const char* key, int detail_height) {
    dw_object o(QString::fromLatin1(name), dw_presentation::freeform);
    o.select = select;
    o.arguments = {{QString::fromLatin1(argument), QStringLiteral("number")}};
    o.update_table = QString::fromLatin1(table);
    // The header gets no height, so the detail band alone carries the record.
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QString::number(detail_height));
    // The key is marked for update as well, so a new record's number is written along with its
    // other columns.
    o.add_column(
        {.name = QString::fromLatin1(key), .type = QStringLiteral("long"), .key = true, .update = true});
    return o;
}

dw_object::column& column(dw_object& o, const char* name, const char* type, int tab, QVariant initial,
                          dw_object::editing edit) {
    return o.add_column({.name = QString::fromLatin1(name),
                         .type = QString::fromLatin1(type),
                         .update = true,
                         .initial = std::move(initial),
                         .tab = tab,
                         .edit = std::move(edit)});
}

dw_object::editing text(int limit, bool multiline) {
    dw_object::editing e;
    e.limit = limit;
    e.multiline = multiline;
    return e;
}

dw_object::editing mask(const char* pattern, const char* spin) {
    dw_object::editing e;
    e.style = dw_edit_style::editmask;
    e.mask = QString::fromLatin1(pattern);
    e.spin = QString::fromLatin1(spin);
    return e;
}

dw_object::editing check_box(const QString& text) {
    dw_object::editing e;
    e.style = dw_edit_style::checkbox;
    e.checkbox_text = text;
    return e;
}

dw_object::editing code_table(std::vector<dw_object::code> values) {
    dw_object::editing e;
    e.style = dw_edit_style::ddlb;
    e.values = std::move(values);
    return e;
}

dw_object::editing drop_down(dw_object list, const char* data, const char* display) {
    dw_object::editing e;
    e.style = dw_edit_style::dddw;
    // The list moves into one shared constant object, so copies of this edit style point at the
    // same list instead of duplicating it.
    e.dddw = std::make_shared<const dw_object>(std::move(list));
    e.data_column = QString::fromLatin1(data);
    e.display_column = QString::fromLatin1(display);
    return e;
}

void labelled(dw_object& o, const char* name, const QString& label, const QRect& at_label,
              const QRect& at_field) {
    const QString column = QString::fromLatin1(name);
    // The suffix ties the label to its column: the label of "tasktopic" is "tasktopic_t".
    o.add_text(column + QStringLiteral("_t"), dw_band::detail, at_label, label);
    o.place(column, at_field);
}

}  // namespace record_form
