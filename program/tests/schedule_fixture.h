#pragma once
// The clock, broadcast and player engines together on one main window over a private installation,
// with the runtime clock stepped a second at a time and the timers delivered as the program delivers
// them: the window timer and the bell tick just after each second, the broadcast and player polls just
// after each even second, in `order` when they meet. What sounds is written down as a timeline of
// changes: "hh:mm:ss bell 连续铃声", "hh:mm:ss song 早操", "hh:mm:ss speech 通知", and
// "hh:mm:ss <channel> -" when the channel falls silent.
//
// The media players are real (null audio output) on files that outlast the test; a bell or a song ends
// once it has sounded its set length on the runtime clock. Speech is scripted_speech's.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/nullable.h"
#include "platform/testkit/test_env.h"
#include "program/tests/scripted_speech.h"

class bc_n_broadcast;
class bc_n_clock;
class bc_n_player;
class bc_w_main;
class media_player;

// Monday 2 March 2026 at the given time.
QDateTime monday(int hour, int minute, int second = 0, int ms = 0);

class schedule_fixture : public ::testing::Test {
  protected:
    schedule_fixture();
    ~schedule_fixture() override;

    // The installation, before start().
    void sql(const QString& statement, const QVariantList& params = {});
    void set_work(const QTime& begin, const QTime& end);  // every weekday
    void add_bell(qint32 id, const QTime& at, qint32 lingtype = 0);
    struct broadcast {
        qint32 id = 1;
        QTime begin;
        QTime end;  // the begin when not valid
        qint32 interval = 0;
        qint32 timeout = 0;
        QString content = QStringLiteral("通知");
        qint32 bmid = 0;
        qint32 ding = 0;
    };
    void add_broadcast(const broadcast& b);
    void add_music_task(qint32 id, const QTime& begin, const QTime& end);
    // A song of music task `task` (0 the default playlist) that sounds `seconds`.
    void add_song(qint32 task, const QString& name, int seconds, std::optional<QTime> playtime = {});

    // Starts the engines at `moment` as the main window's start-up does.
    void start(const QDateTime& moment);
    // Delivers every timer up to `moment`.
    void run_until(const QDateTime& moment);
    // The clock moves on to `moment` while no timer comes (the program is busy elsewhere).
    void stall_until(const QDateTime& moment);
    // The timeline's entries of one channel ("bell", "song", "speech").
    QStringList heard(const QString& channel) const;

    enum source { window_timer, bell_tick, broadcast_poll, player_poll };
    std::vector<source> order{window_timer, bell_tick, broadcast_poll, player_poll};
    int bell_seconds = 30;
    QStringList timeline;
    QStringList opened_windows;

    test_env env;
    message_box_recorder boxes;
    fixed_clock clock;
    scripted_speech speech;
    std::unique_ptr<bc_w_main> w;
    std::unique_ptr<bc_n_clock> clock_engine;
    std::unique_ptr<bc_n_broadcast> broadcast_engine;
    std::unique_ptr<bc_n_player> player_engine;

  private:
    struct channel {
        QString name;
        media_player* player = nullptr;
        QString url;
        qint64 played_ms = 0;
        qint64 seen_at = 0;
        QString heard;
    };
    void deliver(source s);
    void hold_timers();
    void let_media_run();
    void finish(channel& c);
    void note();
    void note(const QString& channel, QString& heard, const QString& now_heard);
    static QString heard_on(const media_player& p, int state);
    QString write_sound(const QString& name);

    QHash<QString, int> seconds_of_;
    std::vector<channel> channels_;
    QString speech_heard_;
};

