/*
 * Runs SQL over a named QODBC connection and leaves the outcome of each statement in sqlcode,
 * sqldbcode, sqlerrtext and sqlnrows. Unless autocommit is on, the first statement that is not a
 * plain select opens a transaction, which lasts until a commit, a rollback or a disconnect. A
 * sql_unit claims that transaction for one piece of work, and a sql_cursor reads row by row over
 * the same connection. Errors also mark the connection as suspect, and keep_connected later probes
 * it and connects again if needed.
 */
#include "platform/sql/transaction.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/runtime/runtime_clock.h"

namespace {

template <typename T>
T value_of(const QVariant& v) {
    return v.value<T>();
}

QDate date_of(const QVariant& v) {
    return sql_datetime(v).date();
}

QTime time_of(const QVariant& v) {
    return sql_datetime(v).time();
}

// NULL makes a nullable variable null and a plain one its empty value.
template <typename T, typename Convert>
std::function<void(const QVariant&)> setter(std::optional<T>& target, Convert convert) {
    // Holds the target by reference, so the variable must live until the value is assigned.
    return [&target, convert](const QVariant& v) {
        if (v.isNull())
            target.reset();
        else
            target = convert(v);
    };
}

template <typename T, typename Convert>
std::function<void(const QVariant&)> setter(T& target, Convert convert) {
    return [&target, convert](const QVariant& v) { target = v.isNull() ? T() : convert(v); };
}

// ODBC attribute values with characters that would end the attribute go in braces.
QString odbc_value(const QString& v) {
    // Blanks at either end need braces as well. a;b becomes {a;b}, and a}b becomes {a}}b}, since a
    // closing brace inside is doubled.
    if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('{')) && !v.contains(QLatin1Char('}')) &&
        v.trimmed() == v)
        return v;
    QString e = v;
    e.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + e + QLatin1Char('}');
}

// Keeps the outcome of the last statement over work on the connection that must not change it.
class outcome_kept {
  public:
    explicit outcome_kept(transaction& t)
        : t_(t), code_(t.sqlcode), dbcode_(t.sqldbcode), text_(t.sqlerrtext), rows_(t.sqlnrows) {}
    // Puts the four fields back on leaving the scope, whichever way it is left.
    ~outcome_kept() {
        t_.sqlcode = code_;
        t_.sqldbcode = dbcode_;
        t_.sqlerrtext = text_;
        t_.sqlnrows = rows_;
    }
    outcome_kept(const outcome_kept&) = delete;
    outcome_kept& operator=(const outcome_kept&) = delete;

  private:
    transaction& t_;
    const nlong code_;
    const qint32 dbcode_;
    const QString text_;
    const qint32 rows_;
};

// While a lost connection can't be made again, a new try waits this long.
constexpr qint64 reconnect_seconds = 5;

// A statement that only reads runs outside a transaction unless one is open.
bool is_read(const QString& sql) {
    // The character after the word must be a space, so "selection" is no read. A query that starts
    // with "with" counts as a write and opens a transaction.
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("select"), Qt::CaseInsensitive) && (s.size() == 6 || s.at(6).isSpace());
}

}  // namespace

// CHAR columns of some engines come back padded with blanks.
QString sql_text(const QVariant& v) {
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// A date becomes midnight of that day and a time falls on 1900-01-01, the day bind_time uses. Text
// goes through several formats, the last taking only the first ten characters as a date; if that
// fails too, the result is an invalid QDateTime.
QDateTime sql_datetime(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QTime)
        return QDateTime(QDate(1900, 1, 1), v.toTime());
    // Drivers that hand timestamps over as text.
    QString s = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!d.isValid())
        d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return d;
}

// Binds the parameters by position to the question marks. After a false, whether from prepare or
// exec, the reason is in the query's lastError().
bool sql_run(QSqlQuery& q, const QString& sql, const QVariantList& params) {
    if (!q.prepare(sql))
        return false;
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    return q.exec();
}

// The overload of setter for std::optional is the closer match for nullable variables, so these
// differ from the plain ones only in what a NULL does.
sql_out::sql_out(nstring& v) : set_(setter(v, sql_text)) {}
sql_out::sql_out(QString& v) : set_(setter(v, sql_text)) {}
sql_out::sql_out(nlong& v) : set_(setter(v, value_of<qint32>)) {}
sql_out::sql_out(qint32& v) : set_(setter(v, value_of<qint32>)) {}
sql_out::sql_out(nnumber& v) : set_(setter(v, value_of<double>)) {}
sql_out::sql_out(double& v) : set_(setter(v, value_of<double>)) {}
sql_out::sql_out(ndatetime& v) : set_(setter(v, sql_datetime)) {}
sql_out::sql_out(QDateTime& v) : set_(setter(v, sql_datetime)) {}
sql_out::sql_out(ndate& v) : set_(setter(v, date_of)) {}
sql_out::sql_out(ntime& v) : set_(setter(v, time_of)) {}

// An empty variable is bound as a null that still carries its type, so the driver knows what kind
// of value is missing.
QVariant bind_value(const nstring& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<QString>());
}
QVariant bind_value(const nlong& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<qint32>());
}
QVariant bind_value(const nnumber& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}
QVariant bind_value(const ndatetime& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<QDateTime>());
}
// Dates travel as timestamps at midnight; an invalid date is bound as NULL.
QVariant bind_date(const QDate& d) {
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>());
}
QVariant bind_time(const QTime& t) {
    return t.isValid() ? QVariant(QDateTime(QDate(1900, 1, 1), t))
                       : QVariant(QMetaType::fromType<QDateTime>());
}

transaction::transaction() {
    static QAtomicInt next{0};
    // Qt knows connections by name, so each object takes a number of its own. The counter is
    // atomic, so objects made in different threads get different names.
    connection_ = QStringLiteral("tolvane_tx_%1").arg(next.fetchAndAddRelaxed(1));
}

transaction::~transaction() {
    disconnect();
}

// The false keeps Qt from opening a closed connection as a side effect of asking for it.
QSqlDatabase transaction::database() const {
    return QSqlDatabase::database(connection_, false);
}

bool transaction::is_connected() const {
    return QSqlDatabase::contains(connection_) && database().isOpen();
}

bool transaction::connect() {
    if (is_connected())
        disconnect();
    // Goes up on connect and on disconnect, so a serial noted earlier no longer matches once the
    // connection has changed.
    ++connection_serial_;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection_);
    // The driver layer joins these as DSN=..;UID=..;PWD=..: quote what would end an attribute.
    db.setDatabaseName(dsn);
    db.setUserName(odbc_value(logid));
    db.setPassword(odbc_value(logpass));
    if (!db.open()) {
        record_error(db.lastError());
        return false;
    }
    open_ = false;
    record_success(0);
    return true;
}

bool transaction::busy() const {
    // SQLite's words for a lock held by another connection.
    return sqlcode && *sqlcode < 0 &&
           (sqlerrtext.contains(QLatin1String("database is locked"), Qt::CaseInsensitive) ||
            sqlerrtext.contains(QLatin1String("database table is locked"), Qt::CaseInsensitive));
}

bool transaction::disconnect() {
    ++connection_serial_;
    if (!QSqlDatabase::contains(connection_)) {
        record_success(0);
        return true;
    }
    {
        // This handle must be gone before removeDatabase below, which otherwise finds the
        // connection in use; hence the block.
        QSqlDatabase db = database();
        if (db.isOpen()) {
            // Work that was not committed is given up here.
            if (open_)
                db.rollback();
            db.close();
        }
    }
    open_ = false;
    QSqlDatabase::removeDatabase(connection_);
    record_success(0);
    return true;
}

bool transaction::begin() {
    QSqlDatabase db = database();
    if (!db.transaction()) {
        record_error(db.lastError());
        return false;
    }
    open_ = true;
    return true;
}

// Leaves an open transaction as it is, so several writes share one until it is ended.
bool transaction::begin_write() {
    return autocommit || open_ || begin();
}

bool transaction::commit() {
    return end_transaction(true);
}

bool transaction::rollback() {
    return end_transaction(false);
}

// Ends the transaction if one is open and reports success if none is. A closed connection is an
// error even then. Success clears the outcome fields, so a plain rollback wipes the error that led
// to it; rollback_keeping_error exists for that.
bool transaction::end_transaction(bool keep) {
    QSqlDatabase db = database();
    if (!db.isOpen()) {
        record_error(QSqlError(QString(), QStringLiteral("not connected"), QSqlError::ConnectionError));
        return false;
    }
    if (autocommit || !open_) {
        record_success(0);
        return true;
    }
    if (keep ? db.commit() : db.rollback()) {
        open_ = false;
        record_success(0);
        return true;
    }
    record_error(db.lastError());
    // A failed COMMIT leaves the transaction to the caller's ROLLBACK; a failed ROLLBACK ends it all
    // the same, as the server does when the connection is gone.
    if (!keep)
        open_ = false;
    return false;
}

// Does nothing unless an error made the connection suspect. A held or open transaction or a long
// read also stops it, because reconnecting would break that work off.
bool transaction::keep_connected() {
    if (!suspect_ || held() || open_ || long_reads_ > 0)
        return is_connected();
    // After a failed try at 10:00:00, a call at 10:00:02 returns false at once and one at 10:00:05
    // tries again. A clock set back does not prolong the wait.
    const QDateTime now = runtime_clock::now();
    if (last_reconnect_.isValid() && now >= last_reconnect_ &&
        last_reconnect_.secsTo(now) < reconnect_seconds)
        return false;
    // disconnect and connect write the outcome fields, and the caller's last error must survive
    // that.
    const outcome_kept quiet(*this);
    bool alive = false;
    if (is_connected()) {
        QSqlQuery probe(database());
        // Many errors are the statement's own fault, so an answer here spares the reconnect.
        alive = probe.exec(QStringLiteral("select 1"));
    }
    if (!alive) {
        last_reconnect_ = now;
        disconnect();
        alive = connect();
    }
    suspect_ = !alive;
    // With the time cleared, the next loss is tried at once.
    if (alive)
        last_reconnect_ = QDateTime();
    return alive;
}

void transaction::rollback_keeping_error() {
    const outcome_kept failure(*this);
    rollback();
}

// Takes the hold away from whichever unit has it. That unit's ok() is false from then on, so its
// later commit or rollback can't touch work begun since.
void transaction::end_failed_work() {
    if (open_)
        rollback_keeping_error();
    holder_ = nullptr;
}

bool transaction::execute(const QString& sql, const QVariantList& params) {
    // If the transaction can't be opened, begin has already recorded why. A write that fails
    // afterwards leaves the transaction open for the caller to end.
    if (!is_read(sql) && !begin_write())
        return false;
    QSqlQuery q(database());
    const bool ok = sql_run(q, sql, params);
    record(q, ok);
    return ok;
}

// Reads exactly one row. No row returns true with sqlcode 100, more than one is an error, and in
// both cases the variables stay untouched.
bool transaction::select_into(const QString& sql, const QVariantList& params,
                              std::initializer_list<sql_out> outputs) {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!sql_run(q, sql, params)) {
        record(q, false);
        return false;
    }
    if (!q.next()) {
        if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) {
            record_error(q.lastError());
            return false;
        }
        sqlcode = 100;
        sqldbcode = 0;
        sqlerrtext.clear();
        sqlnrows = 0;
        return true;
    }
    // Copied before looking for a second row, as a forward-only query can't go back to the first.
    QVariantList row;
    const int n = q.record().count();
    for (int i = 0; i < n; ++i)
        row << q.value(i);
    if (q.next()) {
        record_error(QSqlError(QString(), QStringLiteral("Select returned more than one row"),
                               QSqlError::StatementError));
        return false;
    }
    int i = 0;
    for (const sql_out& out : outputs) {
        // With more variables than columns, the extra ones keep their values.
        if (i >= n)
            break;
        out.assign(row[i++]);
    }
    record_success(1);
    return true;
}

void transaction::record(const QSqlQuery& q, bool ok) {
    if (!ok) {
        record_error(q.lastError());
        return;
    }
    // A select reports 0 rows here; a driver that can't count gives -1, which record_success turns
    // into 0.
    record_success(q.isSelect() ? 0 : q.numRowsAffected());
}

void transaction::record_error(const QSqlError& e) {
    // Set for every error, even a duplicate key, since a lost connection is not told apart here;
    // keep_connected sorts that out with its probe.
    suspect_ = true;
    sqlcode = -1;
    bool numeric = false;
    const qint32 native = e.nativeErrorCode().toInt(&numeric);
    // A native code that is empty or not a number becomes -1.
    sqldbcode = numeric ? native : -1;
    sqlerrtext = e.text().trimmed();
    if (sqlerrtext.isEmpty())
        sqlerrtext = QStringLiteral("unknown database error");
    sqlnrows = 0;
}

// Leaves the suspicion standing: only keep_connected clears it.
void transaction::record_success(int rows) {
    sqlcode = 0;
    sqldbcode = 0;
    sqlerrtext.clear();
    sqlnrows = rows < 0 ? 0 : rows;
}

transaction& sqlca() {
    static transaction* t = new transaction;  // lives until the process ends, like the connection
    return *t;
}

// If another unit holds the transaction, this one stays without a hold and ok() is false; callers
// must check that before working.
sql_unit::sql_unit(transaction& t) : t_(t) {
    if (t_.held())
        return;
    t_.holder_ = this;
    holds_ = true;
}

sql_unit::~sql_unit() {
    // A unit left without a commit is rolled back, and the codes of its last statement stay for
    // the caller to report.
    if (ok())
        t_.rollback_keeping_error();
    release();
}

// Both parts count: the unit took hold once, and nobody has taken the hold away since.
bool sql_unit::ok() const {
    return holds_ && t_.holder_ == this;
}

bool sql_unit::commit() {
    if (!ok())
        return false;
    const bool ok = t_.commit();
    // A failed commit leaves the transaction open, so it is rolled back here with the commit's own
    // error kept.
    if (!ok)
        t_.rollback_keeping_error();
    release();
    return ok;
}

void sql_unit::rollback() {
    if (!ok()) {
        release();
        return;
    }
    t_.rollback();
    release();
}

void sql_unit::release() {
    // Clears the hold only if it is still this unit's, so an old unit can't release a newer one.
    if (holds_ && t_.holder_ == this)
        t_.holder_ = nullptr;
    holds_ = false;
}

sql_cursor::sql_cursor(transaction& t) : t_(t) {}
sql_cursor::~sql_cursor() {
    close();
}

// Replaces a query that is still open. The outcome is recorded before a failed query is deleted,
// because its error goes with it. Close the cursor before disconnecting the transaction, as its
// query belongs to that connection.
bool sql_cursor::open(const QString& sql, const QVariantList& params) {
    close();
    query_ = new QSqlQuery(t_.database());
    query_->setForwardOnly(true);
    const bool ok = sql_run(*query_, sql, params);
    t_.record(*query_, ok);
    if (!ok)
        close();
    return ok;
}

// Returns 0 for a row, 100 after the last one and -1 on an error. The variables are written only
// when there is a row.
int sql_cursor::fetch(std::initializer_list<sql_out> outputs) {
    if (!query_) {
        t_.record_error(
            QSqlError(QString(), QStringLiteral("cursor is not open"), QSqlError::StatementError));
        return -1;
    }
    if (!query_->next()) {
        if (query_->lastError().type() != QSqlError::NoError) {
            t_.record_error(query_->lastError());
            return -1;
        }
        t_.sqlcode = 100;
        t_.sqlnrows = 0;
        return 100;
    }
    int i = 0;
    const int n = query_->record().count();
    for (const sql_out& out : outputs) {
        if (i >= n)
            break;
        out.assign(query_->value(i++));
    }
    t_.record_success(1);
    return 0;
}

void sql_cursor::close() {
    delete query_;
    // Lets close run again, as the destructor does after an explicit close, and makes a later
    // fetch report that the cursor is not open.
    query_ = nullptr;
}
