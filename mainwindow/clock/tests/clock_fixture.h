#pragma once
// A main window with the real clock engine on a private installation (schema and seed rows, data
// folder with two short bell sounds), recording fakes of the broadcast and player engines, and a
// fixed runtime clock that the tests move.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <memory>

#include "mainwindow/clock/bc_n_clock.h"
#include "mainwindow/clock/tests/recording_engines.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/nullable.h"
#include "platform/testkit/test_env.h"

class datastore;

class clock_fixture : public ::testing::Test {
  protected:
    clock_fixture();
    ~clock_fixture() override;

    // Runs statements with bound values and commits; fails the test when one fails.
    void sql(const QString& statement, const QVariantList& params = {});
    // The working period of weekday `day` (null times store NULL).
    void set_work(int day, const ntime& begin, const ntime& end);
    void work_all_day();
    // A bell task; `weekdays` holds seven '0'/'1', Monday first.
    void add_bell(qint32 id, const QTime& at, const QString& weekdays, const nlong& lingtype);
    void add_bctask(qint32 id, const QDateTime& begdate, const QDateTime& enddate, int stopflag = 0);
    void add_playtask(qint32 id, const QDateTime& begdate, const QDateTime& enddate, int stopflag = 0);
    // The taskid column of a list, in row order.
    static QList<qint32> ids(const datastore& list);

    // Moves the clock and runs one window tick, or one bell tick.
    void tick_at(const QDateTime& moment);
    void ling_at(const QDateTime& moment);
    // Waits (bounded) for the bell player to report the end of the bell.
    bool bell_ended();

    QString continuous_bell() const;
    QString intermittent_bell() const;

    test_env env;
    message_box_recorder boxes;
    fixed_clock clock;
    std::unique_ptr<bc_w_main> w;
    std::unique_ptr<recording_engines> fakes;
    recording_engines& others;
    std::unique_ptr<bc_n_clock> engine;
};

// Monday 2 March 2026 (weekday 1) at the given time.
QDateTime monday(int hour, int minute, int second = 0, int ms = 0);
