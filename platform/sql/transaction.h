#pragma once
// The transaction object: one ODBC connection with auto-commit off, the outcome of its last statement,
// and embedded SQL with bound host variables.
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <initializer_list>

#include "platform/runtime/nullable.h"

class QSqlQuery;

// A host variable that SELECT ... INTO or FETCH writes. A NULL column makes a nullable variable null
// and a plain one its empty value.
class sql_out {
  public:
    sql_out(nstring& v);
    sql_out(QString& v);
    sql_out(nlong& v);
    sql_out(qint32& v);
    sql_out(nnumber& v);
    sql_out(double& v);
    sql_out(ndatetime& v);
    sql_out(QDateTime& v);
    sql_out(ndate& v);
    sql_out(ntime& v);
    void assign(const QVariant& value) const { set_(value); }

  private:
    std::function<void(const QVariant&)> set_;
};

// Values bound to "?" placeholders. Nulls stay typed so every driver accepts them.
QVariant bind_value(const nstring& v);
QVariant bind_value(const nlong& v);
QVariant bind_value(const nnumber& v);
QVariant bind_value(const ndatetime& v);
// Dates are bound as timestamps at midnight; a time of day as a timestamp on 1900-01-01.
QVariant bind_date(const QDate& d);
QVariant bind_time(const QTime& t);

// A value as the driver handed it over: text without the blanks CHAR columns are padded with, and a
// timestamp from whatever form the driver used (date, time of day on 1900-01-01, or text).
QString sql_text(const QVariant& v);
QDateTime sql_datetime(const QVariant& v);
// Prepares `sql` on `q`, binds `params` to its "?" placeholders in order and runs it.
bool sql_run(QSqlQuery& q, const QString& sql, const QVariantList& params);

class transaction {
  public:
    transaction();
    ~transaction();
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;

    // Connection: the ODBC data source name, user and password.
    QString dbms = QStringLiteral("ODBC");
    QString dsn;
    QString logid;
    QString logpass;
    bool autocommit = false;

    // Outcome of the last statement: 0 success, 100 no row, negative an error; null when not known.
    nlong sqlcode = 0;
    qint32 sqldbcode = 0;
    QString sqlerrtext;
    qint32 sqlnrows = 0;

    bool connect();
    // The last statement failed only because another connection holds the database locked: the same
    // statement may succeed when it is tried again.
    bool busy() const;
    // Ends an open transaction (rolled back) before closing the connection.
    bool disconnect();
    bool is_connected() const;
    // A transaction begins at the first write after a connect, COMMIT or ROLLBACK and ends with the
    // next COMMIT or ROLLBACK; reads outside one run on their own, so between units of work nothing is
    // held on the database. COMMIT and ROLLBACK without an open transaction succeed.
    bool commit();
    bool rollback();
    bool in_transaction() const { return open_; }
    // After a failed statement the connection may be gone (the server restarted, the network down):
    // the next call checks it with a small query and connects again when it is lost, at most every
    // few seconds while it stays lost, never inside a unit or an open transaction. Quiet: the last
    // statement's outcome is kept. True when the connection is usable afterwards.
    bool keep_connected();
    // Begins the transaction before a write made by others on this connection (the DataWindow engine).
    bool begin_write();
    // Rolls back after a failed statement and keeps that statement's outcome for the caller to report.
    void rollback_keeping_error();
    // The same, and the unit of work that held the transaction holds it no more: what shows the
    // failure may wait for a person, and meanwhile the database and the timers' writes must not wait.
    void end_failed_work();

    // Any statement but a SELECT INTO. `params` fill the "?" placeholders in order.
    bool execute(const QString& sql, const QVariantList& params = {});
    // SELECT ... INTO: the first row's columns go to `outputs`; no row leaves them as they were and sets 100;
    // more than one row is an error.
    bool select_into(const QString& sql, const QVariantList& params, std::initializer_list<sql_out> outputs);

    QSqlDatabase database() const;
    // Records the outcome of a statement run by others on this connection (the DataWindow engine).
    void record(const QSqlQuery& query, bool ok);
    void record_error(const QSqlError& error);
    void record_success(int rows);

    // Whether an operator's unit of work (sql_unit) holds the transaction now.
    bool held() const { return holder_ != nullptr; }
    // Neither a unit nor someone's uncommitted writes: the timers may write and commit their own.
    bool free_for_timers() const { return !held() && !open_; }

    // Moves at every connect and disconnect: a statement run before is no longer usable.
    quint64 connection_serial() const { return connection_serial_; }
    // While a read runs in steps between the timers' ticks (a long list loading) no reconnect happens.
    void begin_long_read() { ++long_reads_; }
    void end_long_read() { --long_reads_; }

  private:
    friend class sql_unit;
    bool begin();
    // Commits (keep) or rolls back the open transaction.
    bool end_transaction(bool keep);
    QString connection_;
    bool open_ = false;
    bool suspect_ = false;
    quint64 connection_serial_ = 0;
    int long_reads_ = 0;
    QDateTime last_reconnect_;
    const class sql_unit* holder_ = nullptr;
};

// The program's one transaction object.
transaction& sqlca();

// An operator's unit of work (a page's or window's save): from its first update to its COMMIT or
// ROLLBACK, possibly across a nested event loop (a database-error window). While one is open the
// timers' own writes wait (they try again at their next tick). A unit can't open inside another:
// ok() is false then and the caller refuses the save ("另一个保存操作正在进行，请稍后再试！").
class sql_unit {
  public:
    explicit sql_unit(transaction& t = sqlca());
    ~sql_unit();  // rolls back whatever was not committed
    sql_unit(const sql_unit&) = delete;
    sql_unit& operator=(const sql_unit&) = delete;

    // True while this unit holds the transaction: from its start to its commit or rollback, or until a
    // failure inside it is shown (end_failed_work).
    bool ok() const;
    // The transaction's commit; false on failure (then rolled back, keeping the failure's codes).
    bool commit();
    void rollback();

  private:
    void release();
    transaction& t_;
    bool holds_ = false;
};

// A query over `t` whose rows are fetched one by one into host variables (a cursor).
class sql_cursor {
  public:
    explicit sql_cursor(transaction& t);
    ~sql_cursor();
    bool open(const QString& sql, const QVariantList& params = {});
    // 0 and the row in `outputs`, 100 after the last row, -1 on error; the transaction's codes say the same.
    int fetch(std::initializer_list<sql_out> outputs);
    void close();

  private:
    transaction& t_;
    QSqlQuery* query_ = nullptr;
};
