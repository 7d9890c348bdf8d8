/*
 * Builds SQL text with ? marks together with the values to bind, listed in the order of the marks.
 * bind_select turns a SELECT with :name arguments into such a statement, and key_bound, key_page
 * and key_missing wrap a statement as a subquery to read it by key ranges. insert_row, update_row
 * and delete_row write one row back, using its change marks and its values as retrieved. Nothing
 * is kept between calls.
 */
#include "platform/datawindow/dw_sql.h"

#include <QDateTime>
#include <QRegularExpression>

#include "platform/datawindow/dw_format.h"
#include "platform/sql/transaction.h"

namespace {

bool ident_char(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

dw_type argument_type(const QString& t) {
    const QString l = t.trimmed().toLower();
    if (l == QLatin1String("string") || l == QLatin1String("char"))
        return dw_type::text;
    if (l == QLatin1String("date"))
        return dw_type::date;
    if (l == QLatin1String("datetime"))
        return dw_type::datetime;
    if (l == QLatin1String("time"))
        return dw_type::time;
    return dw_type::number;
}

// The SQL with the text of its quoted literals and names taken out, for looking at its words.
QString outside_quotes(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (const QChar c : sql) {
        // A doubled quote needs no case of its own: in 'it''s' the second quote ends the literal
        // and the third starts another, so none of its text gets out.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else
            out += c;
    }
    return out;
}

}  // namespace

// ORDER BY is looked for at every depth, so one inside a subquery or an OVER clause also gives
// false.
bool dw_sql::pages_by_key(const QString& select) {
    static const QRegularExpression order_by(QStringLiteral("\\border\\s+by\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return !outside_quotes(select).contains(order_by);
}

dw_sql::statement dw_sql::key_bound(const statement& select, const QString& key, bool greatest) {
    // The arg call with several strings fills all places in one pass, so a %1 within the SELECT's
    // own text, as in LIKE '%1', is left alone; chained arg calls would replace it.
    return {QStringLiteral("SELECT %1(dw_keys.%2) FROM (%3) dw_keys")
                .arg(greatest ? QStringLiteral("MAX") : QStringLiteral("MIN"), key.toLower(), select.sql),
            select.params};
}

// Both bounds are inclusive, so the page after 1 … 500 starts at 501. Rows with a null key fail
// the comparisons and are read by key_missing instead. The bounds are bound last because their
// marks follow those inside the subquery.
dw_sql::statement dw_sql::key_page(const statement& select, const QString& key, qint64 first, qint64 last) {
    const QString k = QStringLiteral("dw_page.") + key.toLower();
    return {QStringLiteral("SELECT * FROM (%1) dw_page WHERE %2 >= ? AND %2 <= ?").arg(select.sql, k),
            select.params + QVariantList{first, last}};
}

dw_sql::statement dw_sql::key_missing(const statement& select, const QString& key) {
    return {
        QStringLiteral("SELECT * FROM (%1) dw_page WHERE dw_page.%2 IS NULL").arg(select.sql, key.toLower()),
        select.params};
}

QVariant dw_sql::bind_value(const QVariant& v, dw_type type) {
    switch (type) {
        case dw_type::text:
            return dw_format::is_null(v) ? ::bind_value(nstring()) : QVariant(v.toString());
        case dw_type::integer:
            return dw_format::is_null(v) ? ::bind_value(nlong()) : QVariant(v.toInt());
        case dw_type::number: {
            if (dw_format::is_null(v))
                return ::bind_value(nnumber());
            const double d = v.toDouble();
            // Whole numbers go as integers so that integer columns compare and store them exactly.
            if (d == qint64(d) && d > -9e15 && d < 9e15)
                return QVariant(qint64(d));
            return QVariant(d);
        }
        case dw_type::date:
            return bind_date(dw_format::is_null(v) ? QDate() : sql_datetime(v).date());
        case dw_type::datetime:
            return dw_format::is_null(v) ? ::bind_value(ndatetime()) : QVariant(sql_datetime(v));
        case dw_type::time:
            return bind_time(dw_format::is_null(v) ? QTime() : sql_datetime(v).time());
    }
    return v;
}

// When this returns false, error holds the message and out may hold a half-built statement that
// must not be run. A name used twice gets two marks and its value twice: a = :id OR b = :id
// becomes a = ? OR b = ?.
bool dw_sql::bind_select(const QString& select, const std::vector<dw_object::argument>& arguments,
                         const QVariantList& values, statement& out, QString& error) {
    out = statement();
    QString& sql = out.sql;
    sql.reserve(select.size());
    QChar quote;
    for (int i = 0; i < select.size(); ++i) {
        const QChar c = select[i];
        if (!quote.isNull()) {
            sql += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            sql += c;
            continue;
        }
        // "::" is a cast, not an argument.
        if (c == QLatin1Char(':') && i + 1 < select.size() && select[i + 1] == QLatin1Char(':')) {
            sql += QStringLiteral("::");
            ++i;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < select.size() && ident_char(select[i + 1])) {
            int j = i + 1;
            while (j < select.size() && ident_char(select[j]))
                ++j;
            const QString name = select.mid(i + 1, j - i - 1);
            int a = -1;
            for (size_t k = 0; k < arguments.size(); ++k)
                if (arguments[k].name.compare(name, Qt::CaseInsensitive) == 0)
                    a = int(k);
            if (a < 0) {
                error = QStringLiteral("检索参数不存在: %1").arg(name);
                return false;
            }
            if (a >= values.size()) {
                error = QStringLiteral("缺少检索参数: %1").arg(name);
                return false;
            }
            const dw_type t = argument_type(arguments[a].type);
            const QVariant& v = values[a];
            // A number argument may arrive as text: "12" becomes 12.0 and is bound as the integer
            // 12, while text that does not convert ends in the error.
            if (!dw_format::is_null(v) && (t == dw_type::number) && !dw_format::is_number(v)) {
                bool ok = false;
                v.toString().toDouble(&ok);
                if (!ok) {
                    error = QStringLiteral("检索参数类型不符: %1").arg(name);
                    return false;
                }
            }
            out.params << bind_value(
                t == dw_type::number && !dw_format::is_null(v) ? QVariant(v.toDouble()) : v, t);
            sql += QLatin1Char('?');
            // The loop's own ++i then lands on the first character after the name.
            i = j - 1;
            continue;
        }
        sql += c;
    }
    return true;
}

bool dw_sql::key_condition(const dw_object& o, const dw_row& r, QString& where, QVariantList& params) {
    QStringList parts;
    for (size_t c = 0; c < o.columns.size(); ++c) {
        const auto& col = o.columns[c];
        if (!col.key)
            continue;
        // The value as retrieved finds the stored row even after its key was edited: a key changed
        // from 5 to 7 is still looked up as 5.
        const QVariant& v = r.original(int(c));
        // Comparing with = against a null matches no row, hence IS NULL, which takes no parameter.
        if (dw_format::is_null(v)) {
            parts << col.table_column() + QStringLiteral(" IS NULL");
        } else {
            parts << col.table_column() + QStringLiteral(" = ?");
            params << bind_value(v, col.kind());
        }
    }
    // Without a key column there is no condition, and the callers give up rather than touch the
    // whole table.
    if (parts.isEmpty())
        return false;
    where = parts.join(QStringLiteral(" AND "));
    return true;
}

dw_sql::statement dw_sql::insert_row(const dw_object& o, const dw_row& r) {
    statement s;
    QStringList names, marks;
    for (size_t c = 0; c < o.columns.size(); ++c) {
        const auto& col = o.columns[c];
        if (!col.update || col.identity)
            continue;
        // A null set through change is marked as modified and is therefore written, in place of
        // the database's default.
        const QVariant& v = r.value(int(c));
        // An unset column keeps the database's default.
        if (dw_format::is_null(v) && !r.item_modified(int(c)))
            continue;
        names << col.table_column();
        marks << QStringLiteral("?");
        s.params << bind_value(v, col.kind());
    }
    if (names.isEmpty()) {
        s.sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(o.update_table);
        return s;
    }
    s.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(o.update_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return s;
}

dw_sql::statement dw_sql::update_row(const dw_object& o, const dw_row& r) {
    statement s;
    QStringList sets;
    for (size_t c = 0; c < o.columns.size(); ++c) {
        const auto& col = o.columns[c];
        if (!col.update || col.identity || !r.item_modified(int(c)))
            continue;
        sets << col.table_column() + QStringLiteral(" = ?");
        s.params << bind_value(r.value(int(c)), col.kind());
    }
    // An empty statement tells the caller there is nothing to run; the same comes back when
    // key_condition finds no key.
    if (sets.isEmpty())
        return statement();
    QString where;
    // key_condition appends its values after those of SET, which matches the order of the marks in
    // the text.
    if (!key_condition(o, r, where, s.params))
        return statement();
    s.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(o.update_table, sets.join(QStringLiteral(", ")), where);
    return s;
}

// Only the key columns' original values matter here; other changed items have no effect on which
// row is deleted.
dw_sql::statement dw_sql::delete_row(const dw_object& o, const dw_row& r) {
    statement s;
    QString where;
    if (!key_condition(o, r, where, s.params))
        return statement();
    s.sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(o.update_table, where);
    return s;
}
