#pragma once
// What every test of the program stands on: a private temporary data folder, configuration folder,
// runtime folder and ODBC data source, a fixed clock, and nothing of the user's own machine.
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <ostream>
#include <vector>

#include "platform/runtime/message_box.h"

class transaction;

// Texts in test failures read as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A program run for measurement or tests: no screen and no sound device unless the caller chose one.
void use_headless_defaults();
// The process's resident memory now, in MB; -1 when it can't be read.
double resident_mb();

// Writes `bytes` to the file at `path`, its folder made where missing; a fatal failure where it can't.
void write_file(const QString& path, const QByteArray& bytes);

class test_env {
  public:
    // The DSN is called "Tolvanedata", as the program expects, but lives in this environment's own ini.
    test_env();
    ~test_env();
    test_env(const test_env&) = delete;
    test_env& operator=(const test_env&) = delete;

    QString root() const;
    QString data_folder() const;
    QString config_folder() const;
    QString database_file() const;
    QString dsn() const { return QStringLiteral("Tolvanedata"); }

    // Connects `t` (the program's sqlca unless given) to the private data source.
    bool connect(transaction& t);
    bool connect();
    // Runs ';'-separated statements and commits; false (and a rollback) at the first failure.
    static bool run_script(transaction& t, const QString& script);

  private:
    QTemporaryDir dir_;
    std::vector<std::pair<QByteArray, QByteArray>> saved_env_;
};

// Answers every message box in place of the user and keeps what was asked.
class message_box_recorder {
  public:
    message_box_recorder();
    ~message_box_recorder();
    message_box_recorder(const message_box_recorder&) = delete;
    message_box_recorder& operator=(const message_box_recorder&) = delete;

    std::vector<message_box_call> calls;
    // Answers used in order; when they run out, default_answer.
    std::deque<int> answers;
    int default_answer = 1;

    const message_box_call& last() const { return calls.back(); }
};

// Fixes the runtime clock for its lifetime.
class fixed_clock {
  public:
    explicit fixed_clock(const QDateTime& moment);
    ~fixed_clock();
    void set(const QDateTime& moment);
    void advance(qint64 seconds);
};
