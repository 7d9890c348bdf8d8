#pragma once
// A main window with the real clock engine on a private installation, Admin logged in with every right,
// bells switched on, and bell sounds in the data folder; modal windows are driven by handlers in turn.
#include <QDateTime>
#include <memory>

#include "mainwindow/shell/tests/shell_fixture.h"

class bc_n_clock;
class bc_w_main;
class datastore;

class frame_fixture : public shell_fixture {
  protected:
    frame_fixture();
    ~frame_fixture() override;

    // Statements with bound values, committed; fails the test when one fails.
    void exec(const QString& statement, const QVariantList& params = {});
    // Every later delete from the table fails.
    void refuse_deletes(const QString& table);
    // A bell task at `at` (a whole date and time, as older rows may hold) on every weekday.
    void add_bell(qint32 id, const QString& name, const QDateTime& at);
    // A column of a list, in row order, as text.
    static QStringList column(const datastore& list, const QString& name);
    // Logs the user out as an idle log-out does.
    void log_out();

    // A bell tick at `moment`: the file the bell plays, empty when none rings.
    QString ring_at(const QDateTime& moment);
    QString continuous_bell() const;

    std::unique_ptr<bc_w_main> w;
    std::unique_ptr<bc_n_clock> engine;
};

// Monday 2 March 2026 at the given time.
QDateTime monday_at(int hour, int minute);
