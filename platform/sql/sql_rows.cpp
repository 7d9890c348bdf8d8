/*
 * Steps through an executed query and keeps the current row as one QVariant per column. The
 * constructor notes the column types and looks for the ODBC statement handle; with it, next()
 * fetches on the handle and has read() convert the columns one after another, and without it
 * next() goes through QSqlQuery. Both ways fill the same values, so callers see no difference. A
 * false from next() means the end or a failure, and only the stored error tells them apart.
 */
#include "platform/sql/sql_rows.h"

#include <sql.h>
#include <sqlext.h>

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

namespace {

// Joins the statement's diagnostic records, numbered from 1, into one error. Call it straight
// after the failing call: another ODBC call on the same handle discards the records.
QSqlError statement_error(SQLHSTMT statement) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR text[1024] = {};
    SQLSMALLINT length = 0;
    QString message;
    QString code;
    for (SQLSMALLINT i = 1; SQLGetDiagRecW(SQL_HANDLE_STMT, statement, i, state, &native, text,
                                           SQLSMALLINT(std::size(text)), &length) == SQL_SUCCESS;
         ++i) {
        if (!message.isEmpty())
            message += QLatin1Char(' ');
        message += QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                      std::min<qsizetype>(length, qsizetype(std::size(text)) - 1));
        // The messages of several records are joined, but only the first record's native code is
        // kept.
        if (code.isEmpty())
            code = QString::number(native);
    }
    return QSqlError(QStringLiteral("Unable to fetch row"), message, QSqlError::StatementError, code);
}

bool ok(SQLRETURN r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

}  // namespace

// The query must have been executed already and must outlive this object, which keeps a reference
// to it and fetches from its statement.
sql_rows::sql_rows(QSqlQuery& q) : q_(q) {
    // The ODBC driver hands out its statement handle as a plain pointer.
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    const bool odbc = q.driver() && qstrcmp(q.driver()->metaObject()->className(), "QODBCDriver") == 0;
    // A handle of another type, or a query that is no active select, leaves the statement null,
    // and next() then uses QSqlQuery.
    if (odbc && q.isActive() && q.isSelect() && handle.metaType() == QMetaType::fromType<void*>())
        statement_ = *static_cast<void* const*>(handle.constData());
    const QSqlRecord record = q.record();
    for (int c = 0; c < record.count(); ++c)
        types_.push_back(record.field(c).metaType());
    values_.resize(types_.size());
    // Counted in UTF-16 units: the first piece of a text can bring 511 of them and a closing zero.
    text_.resize(512);
}

// When a column fails, the columns before it already hold the new row, so the values are not to be
// used after a false.
bool sql_rows::next() {
    if (!statement_) {
        if (!q_.next()) {
            error_ = q_.lastError();
            return false;
        }
        for (int c = 0; c < columns(); ++c)
            values_[size_t(c)] = q_.value(c);
        return true;
    }
    const SQLRETURN r = SQLFetch(statement_);
    // The plain end of the rows leaves the error unset.
    if (r == SQL_NO_DATA)
        return false;
    if (!ok(r)) {
        error_ = statement_error(statement_);
        return false;
    }
    // Read in column order: not every driver can go back to an earlier column.
    for (int c = 0; c < columns(); ++c)
        if (!read(c)) {
            error_ = statement_error(statement_);
            return false;
        }
    return true;
}

// Takes a column counted from 0, while ODBC counts from 1. The type Qt reported picks the C type
// to ask for, so a value comes out in that type; a NULL becomes a null of the same type, except
// for text.
bool sql_rows::read(int column) {
    SQLHSTMT s = statement_;
    const SQLUSMALLINT n = SQLUSMALLINT(column + 1);
    const QMetaType type = types_[size_t(column)];
    QVariant& out = values_[size_t(column)];
    SQLLEN indicator = 0;
    SQLRETURN r = SQL_SUCCESS;
    // The second argument sets the type and also serves as the buffer the driver writes to.
    auto number = [&](SQLSMALLINT c_type, auto v) {
        r = SQLGetData(s, n, c_type, &v, sizeof v, &indicator);
        out = indicator == SQL_NULL_DATA ? QVariant(type) : QVariant(v);
    };
    switch (type.id()) {
        case QMetaType::Int:
            number(SQL_C_SLONG, SQLINTEGER(0));
            break;
        case QMetaType::UInt:
            number(SQL_C_ULONG, SQLUINTEGER(0));
            break;
        case QMetaType::LongLong:
            number(SQL_C_SBIGINT, qint64(0));
            break;
        case QMetaType::ULongLong:
            number(SQL_C_UBIGINT, quint64(0));
            break;
        case QMetaType::Double:
            number(SQL_C_DOUBLE, double(0));
            break;
        case QMetaType::Bool: {
            SQLCHAR v = 0;
            r = SQLGetData(s, n, SQL_C_BIT, &v, sizeof v, &indicator);
            out = indicator == SQL_NULL_DATA ? QVariant(type) : QVariant(v != 0);
            break;
        }
        case QMetaType::QDateTime: {
            TIMESTAMP_STRUCT v{};
            r = SQLGetData(s, n, SQL_C_TYPE_TIMESTAMP, &v, sizeof v, &indicator);
            // The fraction counts billionths of a second and QTime takes thousandths: 250000000
            // becomes 250.
            out = indicator == SQL_NULL_DATA
                      ? QVariant(type)
                      : QVariant(QDateTime(QDate(v.year, v.month, v.day),
                                           QTime(v.hour, v.minute, v.second, int(v.fraction / 1000000))));
            break;
        }
        case QMetaType::QDate: {
            DATE_STRUCT v{};
            r = SQLGetData(s, n, SQL_C_TYPE_DATE, &v, sizeof v, &indicator);
            out = indicator == SQL_NULL_DATA ? QVariant(type) : QVariant(QDate(v.year, v.month, v.day));
            break;
        }
        case QMetaType::QTime: {
            TIME_STRUCT v{};
            r = SQLGetData(s, n, SQL_C_TYPE_TIME, &v, sizeof v, &indicator);
            out = indicator == SQL_NULL_DATA ? QVariant(type) : QVariant(QTime(v.hour, v.minute, v.second));
            break;
        }
        case QMetaType::QByteArray: {
            QByteArray bytes;
            char chunk[4096];
            for (;;) {
                r = SQLGetData(s, n, SQL_C_BINARY, chunk, sizeof chunk, &indicator);
                if (r == SQL_NO_DATA || !ok(r) || indicator == SQL_NULL_DATA)
                    break;
                // The indicator gives the bytes left before this call. For 10000 bytes it reads
                // 10000, 5904 and 1808, so two full chunks of 4096 are followed by one of 1808.
                const bool more = indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof chunk);
                bytes.append(chunk, more ? qsizetype(sizeof chunk) : qsizetype(indicator));
                if (!more)
                    break;
            }
            out = indicator == SQL_NULL_DATA ? QVariant(type) : QVariant(bytes);
            break;
        }
        default: {
            // Text, and whatever else the driver hands over as text.
            QString text;
            bool null = false;
            for (;;) {
                const SQLLEN room = SQLLEN(text_.size() * sizeof(char16_t));
                r = SQLGetData(s, n, SQL_C_WCHAR, text_.data(), room, &indicator);
                if (r == SQL_NO_DATA || !ok(r))
                    break;
                if (indicator == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                // Cut short: the buffer is full but for its closing zero.
                const bool more =
                    r == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= room);
                // The indicator counts bytes, two to a unit. A text of 3003 units reports 6006
                // against a room of 1024, so 511 are taken; the next buffer of 2048 brings 2047,
                // and the one of 8192 the last 445.
                const qsizetype got = more ? qsizetype(text_.size()) - 1 : qsizetype(indicator) / 2;
                // A long list holds its texts in blocks of their own size, not with room to grow.
                if (text.isNull() && !more) {
                    if (got > 0)
                        text = QString(reinterpret_cast<const QChar*>(text_.data()), got);
                    break;
                }
                text.append(QStringView(text_.data(), got));
                if (!more) {
                    text.squeeze();
                    break;
                }
                // Grows from 512 by fours up to 131072 units and stays that size for later rows,
                // so long texts soon need fewer calls.
                if (text_.size() < 65536)
                    text_.resize(text_.size() * 4);
            }
            // As the Qt driver does: a NULL text is no value at all.
            out = null ? QVariant() : QVariant(text);
            break;
        }
    }
    // SQL_NO_DATA only says that the pieces of the value had run out, so it counts as success.
    return r == SQL_NO_DATA || ok(r);
}
