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
    // A long result read a range of its key at a time, so that no statement's result is the whole list:
    // false when the SELECT orders its own rows, which ranges of the key would not keep.
    static bool pages_by_key(const QString& select);
    // The least (or the greatest) key of the rows of `select`; `key` names a result column. One
    // aggregate each, which engines answer from the key's index without reading the rows.
    static statement key_bound(const statement& select, const QString& key, bool greatest);
    // The rows of `select` whose key lies from `first` to `last`.
    static statement key_page(const statement& select, const QString& key, qint64 first, qint64 last);
    // The rows of `select` without a key, which no range holds.
    static statement key_missing(const statement& select, const QString& key);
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
