/*
 * Builds the DataWindow objects in code from two templates. drop_down_list makes a tabular object
 * with a SELECT, a sort and one visible column; selection makes a freeform object with a single
 * number column and no SELECT, and hangs a list object behind that column. The bc_d_select_
 * functions and bc_d_ddlb_musicclass build their list anew and hand it to selection, so the list
 * travels inside the picker's object.
 */
#include "foundation/bc_d_pickers.h"

#include <memory>

namespace {

struct list_column {
    const char* name;
    const char* type;
};

// A plain selection of every row of `table`, showing `shown` only.
dw_object drop_down_list(const char* object, const char* table, std::initializer_list<list_column> columns,
                         const char* shown, const char* sort, const char* where = nullptr) {
    dw_object o(QString::fromLatin1(object), dw_presentation::tabular);
    QStringList names;
    for (const list_column& c : columns)
        names << QString::fromLatin1(c.name);
    // For bc_d_dddw_vs this gives "SELECT vsid, vsname FROM bc_t_vs"; table, names and condition
    // are pasted in unescaped, so they must be constants of the program.
    o.select =
        QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), QString::fromLatin1(table));
    if (where)
        o.select += QStringLiteral(" WHERE ") + QString::fromLatin1(where);
    o.sort = QString::fromLatin1(sort);
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("72"));
    // The first column listed becomes the key, so the id has to lead every column list: vsid, not
    // vsname.
    bool first = true;
    for (const list_column& c : columns) {
        o.add_column(
            {.name = QString::fromLatin1(c.name), .type = QString::fromLatin1(c.type), .key = first});
        first = false;
    }
    // Only the shown column gets a place; the others are fetched and can be read but don't appear.
    o.place(QString::fromLatin1(shown), {9, 4, 1000, 64});
    return o;
}

// The picker's own object: one number column edited through the drop-down list.
dw_object selection(const char* object, const char* column, const char* dbname, dw_object list,
                    const char* shown, const QRect& at) {
    dw_object o(QString::fromLatin1(object), dw_presentation::freeform);
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("80"));
    dw_object::column c{.name = QString::fromLatin1(column),
                        .type = QStringLiteral("number"),
                        .dbname = QString::fromLatin1(dbname),
                        .format = QStringLiteral("[general]"),
                        .tab = 10};
    c.edit.style = dw_edit_style::dddw;
    c.edit.dddw = std::make_shared<const dw_object>(std::move(list));
    // One name serves both sides: the list needs an id column called the same as the picker's own,
    // such as vsid in both.
    c.edit.data_column = QString::fromLatin1(column);
    c.edit.display_column = QString::fromLatin1(shown);
    o.add_column(c);
    o.place(QString::fromLatin1(column), at);
    return o;
}

}  // namespace

dw_object bc_d_dddw_vs() {
    return drop_down_list("bc_d_dddw_vs", "bc_t_vs", {{"vsid", "long"}, {"vsname", "char(50)"}}, "vsname",
                          "vsid A");
}

dw_object bc_d_dddw_bm() {
    return drop_down_list("bc_d_dddw_bm", "bc_t_bm",
                          {{"bmid", "long"}, {"bmname", "char(50)"}, {"bmpath", "char(255)"}}, "bmname",
                          "bmid A");
}

dw_object bc_d_dddw_musicclass_all() {
    return drop_down_list("bc_d_dddw_musicclass_all", "bc_t_musicclass",
                          {{"classid", "long"}, {"classname", "char(50)"}, {"classorder", "long"}},
                          "classname", "classorder A, classid A");
}

dw_object bc_d_dddw_musicclass() {
    // The condition drops category 0, the default of bc_o_ddlb_musicclass, which is why that
    // picker uses the unfiltered list.
    return drop_down_list("bc_d_dddw_musicclass", "bc_t_musicclass",
                          {{"classid", "long"}, {"classname", "char(50)"}, {"classorder", "long"}},
                          "classname", "classid A", "classid > 0");
}

dw_object bc_d_select_vs() {
    return selection("bc_d_select_vs", "vsid", "VSID", bc_d_dddw_vs(), "vsname", {9, 8, 585, 64});
}

dw_object bc_d_select_bm() {
    return selection("bc_d_select_bm", "bmid", "BMID", bc_d_dddw_bm(), "bmname", {9, 8, 581, 64});
}

dw_object bc_d_ddlb_musicclass() {
    return selection("bc_d_ddlb_musicclass", "classid", "ClassID", bc_d_dddw_musicclass_all(), "classname",
                     {9, 8, 1088, 68});
}
