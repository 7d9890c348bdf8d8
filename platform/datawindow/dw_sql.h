#pragma once
// The SQL a datastore sends: its SELECT with the retrieve arguments turned into bound parameters, and
// the INSERT, UPDATE and DELETE statements of one row, each with its parameters in order.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/datawindow/dw_object.h"
#include "platform/datawindow/dw_row.h"

class dw_sql {
  public:
    struct statement {
        QString sql;
        QVariantList params;
        bool empty() const { return sql.isEmpty(); }
    };

    // ":name" of a retrieve argument becomes "?" (text in quotes is left alone); false with `error` when
    // too few values are given or a value does not fit its argument's type.
    static bool bind_select(const QString& select, const std::vector<dw_object::argument>& arguments,
                            const QVariantList& values, statement& out, QString& error);
    // A stored value as the database takes it: dates and times as timestamps, typed nulls.
    static QVariant bind_value(const QVariant& v, dw_type type);

    // Every updatable column but identity columns, holding a value or set by the user.
    static statement insert_row(const dw_object& o, const dw_row& r);
    // The modified updatable columns by the key as retrieved; empty when nothing of the row is written.
    static statement update_row(const dw_object& o, const dw_row& r);
    static statement delete_row(const dw_object& o, const dw_row& r);
    // The key columns' WHERE clause with its parameters (values as retrieved); false without key columns.
    static bool key_condition(const dw_object& o, const dw_row& r, QString& where, QVariantList& params);
};
