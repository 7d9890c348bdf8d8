/*
 * Drives the bell engine of a window through whole bell minutes by setting the clock and calling
 * the bell tick directly, while the database, the day list and the player do their real work. A
 * test stores bells, loads the list, ticks at chosen moments and then looks at the file on the
 * player, the rows left in the list and the calls the other engines received. Rows added after a
 * load are not in the list until the next load. Sounds end in real time, so a test waits for the
 * end of one bell before it expects the next.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "app/globals.h"
#include "foundation/pqx_n_timing.h"
#include "mainwindow/clock/tests/clock_fixture.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "platform/media/media_player.h"

namespace {

class bell_test : public clock_fixture {
  protected:
    // Opens the switch that the bell tick checks; tests of switched-off bells clear it themselves.
    bell_test() { w->ib_lingtask = true; }

    // Loads the bell list as the start-up does.
    void load() { w->wf_ling_linglist(); }
    // The task numbers still in the day list, in row order: a bell that rang is gone from it until
    // the next load.
    QList<qint32> bells() const { return ids(*w->dw_lingtask_today); }

    // A bell tick at `moment`; when a bell starts, what it plays, after the end of its sound.
    QString ring_at(const QDateTime& moment) {
        ling_at(moment);
        // The stored type is read once the bell has started.
        QCoreApplication::processEvents();
        // An empty result means that no bell is ringing after the tick.
        if (!w->ib_ling)
            return QString();
        // Read before the wait, so that it names the bell just started, whatever the player holds
        // after its end.
        const QString url = w->ole_ling->url();
        // A bell that still sounds would hold back the next one, so each call leaves the player
        // free for the following tick.
        EXPECT_TRUE(bell_ended()) << "the bell of " << moment.toString().toStdString() << " never ended";
        return url;
    }
};

TEST_F(bell_test, a_simulated_day_rings_each_bell_once_on_its_weekdays) {
    // Monday's working period runs to 02:00 on Tuesday; Tuesday's from 06:00.
    set_work(1, QTime(7, 0), QTime(2, 0));
    set_work(2, QTime(7, 0), QTime(18, 0));
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    add_bell(2, QTime(8, 1), QStringLiteral("1111100"), 1);
    add_bell(3, QTime(9, 0), QStringLiteral("0100000"), 0);  // Tuesdays only
    add_bell(4, QTime(10, 0), QStringLiteral("1111111"), 2);
    add_bell(5, QTime(10, 0), QStringLiteral("1111111"), 0);            // the same minute as 4: never rings
    add_bell(6, QTime(1, 0), QStringLiteral("0100000"), std::nullopt);  // Tuesday 01:00, in Monday's period
    add_bell(7, QTime(6, 30), QStringLiteral("1111111"), 0);            // before the working period
    add_bell(8, QTime(3, 0), QStringLiteral("0100000"), 0);             // after Monday's period has ended

    struct ring {
        QDateTime at;
        QString file;
    };
    // Collects the moment and the file of each bell heard, to be compared as a whole with the
    // expected day.
    std::vector<ring> rung;
    // Every 20 seconds from Monday 06:00 to Tuesday 10:00, with the window timer each minute.
    for (QDateTime t = monday(6, 0); t <= monday(10, 0).addDays(1); t = t.addSecs(20)) {
        // The window timer goes first at a full minute, because it sets the working flag and
        // reloads the lists of a new day, both of which the bell tick at the same moment relies
        // on. The test itself never calls load().
        if (t.time().second() == 0)
            tick_at(t);
        // Each minute gets three ticks, at 0, 20 and 40 seconds. A bell has to start at the first
        // and stay silent at the other two, which is why the expected moments are all full
        // minutes.
        const QString file = ring_at(t);
        if (!file.isEmpty())
            rung.push_back({t, file});
    }
    // Bell 1 is absent on Tuesday and bell 3 on Monday because of their weekdays; bells 7 and 8
    // fall outside the working periods. The intermittent sound at 10:00 shows that bell 4 rang, as
    // bell 5 with type 0 would have given the continuous one.
    const std::vector<std::pair<QDateTime, QString>> expected = {
        {monday(8, 0), continuous_bell()},
        {monday(8, 1), intermittent_bell()},
        {monday(10, 0), intermittent_bell()},
        {monday(1, 0).addDays(1), intermittent_bell()},
        {monday(8, 1).addDays(1), intermittent_bell()},
        {monday(9, 0).addDays(1), continuous_bell()},
        {monday(10, 0).addDays(1), intermittent_bell()},
    };
    // Ends the test on a mismatch, since the loop reads rung at each index of expected.
    ASSERT_EQ(rung.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rung[i].at, expected[i].first) << i;
        EXPECT_EQ(rung[i].file, expected[i].second) << i;
    }
}

TEST_F(bell_test, a_bell_silences_speech_and_music_first_and_plays_at_full_volume) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    load();
    // The spy has to exist before the tick, or state changes sent while the bell starts would be
    // missed.
    QSignalSpy states(w->ole_ling, &media_player::playstatechange);
    ling_at(monday(8, 0, 30));
    EXPECT_TRUE(w->ib_ling);
    // The remembered minute carries no seconds: a tick at 08:00:30 is kept as 08:00.
    EXPECT_EQ(w->is_lingtime, QStringLiteral("202603020800"));
    // The comparison is exact, so it also fixes the order, speech before music, and rules out a
    // status text at the start of a bell.
    EXPECT_EQ(others.calls,
              (QStringList{QStringLiteral("wf_broadcast_stop"), QStringLiteral("wf_player_stop")}));
    EXPECT_EQ(w->ole_ling->url(), continuous_bell());
    EXPECT_EQ(w->ole_ling->settings.volume(), 100);
    EXPECT_EQ(bells(), QList<qint32>{}) << "the rung row leaves the list";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return states.count() > 0 && states.last().at(0).toInt() == 3; }, 5000));
    ASSERT_TRUE(bell_ended());
    // The end of the bell is what writes the status line, so this call can be looked for only
    // after the wait.
    EXPECT_EQ(others.calls.last(), QStringLiteral("wf_player_setstatus:欢迎使用Vexlo播音专家:BLUE"));
}

TEST_F(bell_test, a_bell_rings_once_in_its_minute_even_when_the_list_is_reloaded) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    load();
    EXPECT_FALSE(ring_at(monday(8, 0, 1)).isEmpty());
    load();  // the bell editor saved a change
    // The reload brings the rung row back, so it is the remembered minute and no longer the
    // missing row that keeps 08:00:40 silent.
    EXPECT_EQ(bells(), QList<qint32>{1});
    EXPECT_TRUE(ring_at(monday(8, 0, 40)).isEmpty());
    EXPECT_TRUE(ring_at(monday(8, 1)).isEmpty());
}

TEST_F(bell_test, a_bell_waits_for_the_one_ringing_within_its_minute_only) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    add_bell(2, QTime(8, 1), QStringLiteral("1000000"), 1);
    load();
    // Set by hand to stand for a sounding bell; the player itself has nothing to play.
    w->ib_ling = true;  // a long bell still sounds
    ling_at(monday(8, 0, 10));
    EXPECT_EQ(others.calls, QStringList{});
    // A tick that is held back leaves the due row in the list, which lets bell 1 still ring at
    // 08:00:40.
    EXPECT_EQ(bells(), (QList<qint32>{1, 2}));
    w->ib_ling = false;
    EXPECT_EQ(ring_at(monday(8, 0, 40)), continuous_bell());
    w->ib_ling = true;
    ling_at(monday(8, 1, 30));
    EXPECT_EQ(bells(), QList<qint32>{2});
    w->ib_ling = false;
    // Minute 08:01 did have a tick, at 08:01:30, so it doesn't count as missed and bell 2 is not
    // made up for at 08:02.
    EXPECT_TRUE(ring_at(monday(8, 2)).isEmpty()) << "its minute has passed";
}

TEST_F(bell_test, closed_gates_ring_nothing_and_the_minute_is_not_rung_later) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    load();
    w->ib_work = false;
    EXPECT_TRUE(ring_at(monday(8, 0)).isEmpty());
    w->ib_work = true;
    w->ib_lingtask = false;
    EXPECT_TRUE(ring_at(monday(8, 0, 1)).isEmpty());
    w->ib_lingtask = true;
    // Both gates are open again, but 08:00 had its ticks while one of them was closed, and only a
    // minute without a tick is looked at late.
    EXPECT_TRUE(ring_at(monday(8, 1)).isEmpty());
    EXPECT_EQ(bells(), QList<qint32>{1});
}

TEST_F(bell_test, the_bell_type_chooses_the_sound) {
    struct type_case {
        nlong lingtype;
        bool continuous;
    };
    const type_case cases[] = {{0, true}, {1, false}, {2, false}, {std::nullopt, false}};
    // Each case takes a minute of its own, 08:00 to 08:03, because a minute rings at most once.
    int minute = 0;
    for (const type_case& c : cases) {
        sql(QStringLiteral("delete from bc_t_lingtask"));
        add_bell(1, QTime(8, minute), QStringLiteral("1000000"), c.lingtype);
        load();
        EXPECT_EQ(ring_at(monday(8, minute)), c.continuous ? continuous_bell() : intermittent_bell());
        ++minute;
    }
    // A task removed from the table after the list was loaded rings the continuous bell.
    sql(QStringLiteral("delete from bc_t_lingtask"));
    add_bell(1, QTime(9, 0), QStringLiteral("1000000"), 1);
    load();
    // The list still says type 1, yet the type is read from the table when the bell starts.
    // Finding no task rings as type 0 does, unlike a stored type of null, which gives the
    // intermittent bell.
    sql(QStringLiteral("delete from bc_t_lingtask"));
    EXPECT_EQ(ring_at(monday(9, 0)), continuous_bell());
    // A read that fails (the database gone meanwhile) rings the type the loaded list holds.
    add_bell(1, QTime(9, 1), QStringLiteral("1000000"), 1);
    load();
    // Without the table the read itself fails. The intermittent sound then proves that the listed
    // type 1 was used, since a task merely not found would ring the continuous bell.
    sql(QStringLiteral("alter table bc_t_lingtask rename to bc_t_lingtask_away"));
    EXPECT_EQ(ring_at(monday(9, 1)), intermittent_bell());
    sql(QStringLiteral("alter table bc_t_lingtask_away rename to bc_t_lingtask"));
}

TEST_F(bell_test, a_due_row_without_a_task_number_is_dropped_and_nothing_rings) {
    add_bell(0, QTime(8, 0), QStringLiteral("1000000"), 0);
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    load();
    EXPECT_TRUE(ring_at(monday(8, 0)).isEmpty());
    // The tick is spent on the row numbered 0: it doesn't go on to bell 1, although that is due in
    // the same minute.
    EXPECT_EQ(bells(), QList<qint32>{1});
}

TEST_F(bell_test, a_missing_or_broken_bell_file_does_not_block_the_next_bell) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    add_bell(2, QTime(8, 1), QStringLiteral("1000000"), 1);
    add_bell(3, QTime(8, 2), QStringLiteral("1000000"), 0);
    load();
    QFile::remove(continuous_bell());
    QSignalSpy errors(w->ole_ling, &media_player::mediaerror);
    ling_at(monday(7, 59, 30));
    // The file counts as prepared as soon as loading begins; the error is reported only later,
    // through the events.
    EXPECT_EQ(engine->prepared_bell(), continuous_bell());
    ASSERT_TRUE(errors.wait(5000)) << "getting it ready fails";
    EXPECT_FALSE(w->ib_ling);
    EXPECT_EQ(others.calls, QStringList{}) << "and writes no status";
    ling_at(monday(8, 0));
    // The bell counts as ringing even though its file is gone. The flag has to fall again by
    // itself, or bell 2 would be held back at 08:01.
    EXPECT_TRUE(w->ib_ling);
    ASSERT_TRUE(bell_ended());
    EXPECT_EQ(ring_at(monday(8, 1)), intermittent_bell());

    // Opening for writing creates the removed file again, so this time the failure comes from the
    // contents and not from a missing file.
    QFile broken(continuous_bell());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, '\x5a'));
    broken.close();
    ling_at(monday(8, 2));
    EXPECT_TRUE(w->ib_ling);
    ASSERT_TRUE(bell_ended());
}

TEST_F(bell_test, a_minute_without_any_tick_is_rung_late_but_not_after_a_clock_change) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    load();
    ling_at(monday(7, 59, 59));
    // The program was busy for the whole minute: its bell rings up to a minute after the minute began.
    EXPECT_EQ(ring_at(monday(8, 1, 0)), continuous_bell());
    // What is remembered is the minute of the tick, 08:01, and not the 08:00 of the bell that was
    // made up for.
    EXPECT_EQ(w->is_lingtime, QStringLiteral("202603020801"));

    // The late bell took its row out of the list; without this load the ticks of the following
    // weeks would be silent for want of a row.
    load();
    ling_at(monday(7, 59, 59).addDays(7));
    emit engine->clock_watch().changed();
    EXPECT_TRUE(ring_at(monday(8, 1, 5).addDays(7)).isEmpty());

    ling_at(monday(7, 59, 59).addDays(14));
    // At 08:01:00 the bell's minute began exactly 60 seconds ago and the bell still rang; at 60.5
    // seconds it no longer does.
    EXPECT_TRUE(ring_at(monday(8, 1, 0, 500).addDays(14)).isEmpty()) << "too late to be of use";
}

TEST_F(bell_test, a_tick_late_in_its_minute_does_not_cost_the_next_minute_its_bell) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    add_bell(2, QTime(8, 1), QStringLiteral("1000000"), 1);
    load();
    EXPECT_EQ(ring_at(monday(8, 0, 59, 999)), continuous_bell());
    // The minute is cut off and not rounded: 08:00:59.999 is remembered as 08:00, which leaves
    // 08:01 free for bell 2 a millisecond later.
    EXPECT_EQ(w->is_lingtime, QStringLiteral("202603020800"));
    EXPECT_EQ(ring_at(monday(8, 1)), intermittent_bell());
}

TEST_F(bell_test, the_player_is_made_ready_in_the_minute_before_the_bell) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 1);
    load();
    ling_at(monday(7, 58, 30));
    // At 07:58:30 the coming minute is 07:59, which has no bell, so nothing is loaded yet.
    EXPECT_EQ(engine->prepared_bell(), QString());
    w->ib_lingtask = false;
    ling_at(monday(7, 59));
    EXPECT_EQ(engine->prepared_bell(), QString()) << "bells switched off are not made ready";
    w->ib_lingtask = true;
    ling_at(monday(7, 59, 1));
    EXPECT_EQ(engine->prepared_bell(), intermittent_bell());
    EXPECT_EQ(w->ole_ling->url(), intermittent_bell());
    EXPECT_EQ(w->ole_ling->playstate(), int(media_player::paused));
    EXPECT_EQ(w->ole_ling->settings.volume(), 0) << "nothing is heard while it waits";
    ling_at(monday(7, 59, 31));
    EXPECT_EQ(w->ole_ling->playstate(), int(media_player::paused)) << "made ready once";

    // Created only now, so that the states reported while the file was made ready don't count as
    // the start of the bell.
    QSignalSpy states(w->ole_ling, &media_player::playstatechange);
    ling_at(monday(8, 0));
    EXPECT_TRUE(w->ib_ling);
    EXPECT_EQ(w->ole_ling->url(), intermittent_bell());
    EXPECT_EQ(w->ole_ling->settings.volume(), 100);
    // Starting the bell uses up the prepared file, so the name is cleared while the player keeps
    // the url.
    EXPECT_EQ(engine->prepared_bell(), QString());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return states.count() > 0 && states.last().at(0).toInt() == 3; }, 5000));
    EXPECT_EQ(others.calls,
              (QStringList{QStringLiteral("wf_broadcast_stop"), QStringLiteral("wf_player_stop")}))
        << "getting ready wrote no status";
    ASSERT_TRUE(bell_ended());

    // A bell that does not come lets the waiting file go.
    add_bell(2, QTime(8, 2), QStringLiteral("1000000"), 0);
    load();
    ling_at(monday(8, 1, 2));
    EXPECT_EQ(engine->prepared_bell(), continuous_bell());
    w->ib_lingtask = false;
    w->wf_ling_linglist();
    ling_at(monday(8, 1, 3));
    // Bell 2 was due at 08:02, but with the bells off and the list loaded again nothing is left to
    // wait for, and after this tick the player has to be stopped.
    EXPECT_EQ(engine->prepared_bell(), QString());
    EXPECT_EQ(w->ole_ling->playstate(), int(media_player::stopped));
}

TEST_F(bell_test, wf_ling_stop_ends_the_bell_and_it_does_not_start_again) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    load();
    ling_at(monday(8, 0));
    ASSERT_TRUE(w->ib_ling);
    // Drops the calls made when the bell started, so that the comparison below sees only what the
    // stop causes.
    others.calls.clear();
    w->wf_ling_stop();
    // The flag and the url change within the call itself, whereas the status text follows later
    // through the events and has to be waited for.
    EXPECT_FALSE(w->ib_ling);
    EXPECT_EQ(w->ole_ling->url(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !others.calls.isEmpty(); }, 5000));
    EXPECT_EQ(others.calls, QStringList{QStringLiteral("wf_player_setstatus:欢迎使用Vexlo播音专家:BLUE")});
    load();
    // A bell that was cut off has still used its minute: its row is back after the load, but
    // 08:00:30 stays silent.
    EXPECT_TRUE(ring_at(monday(8, 0, 30)).isEmpty());
}

TEST_F(bell_test, switching_bells_off_empties_the_list_and_lets_a_ringing_bell_ring_on) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    add_bell(2, QTime(8, 1), QStringLiteral("1000000"), 0);
    load();
    ling_at(monday(8, 0));
    ASSERT_TRUE(w->ib_ling);
    w->ib_lingtask = false;
    w->wf_ling_linglist();
    // Bell 2 has not rung yet, so its absence comes from the switch and not from a bell that took
    // its row.
    EXPECT_EQ(bells(), QList<qint32>{});
    EXPECT_TRUE(w->ib_ling);
    EXPECT_EQ(w->ole_ling->url(), continuous_bell());
    ASSERT_TRUE(bell_ended());
}

TEST_F(bell_test, a_start_within_a_bells_first_second_rings_it_at_once) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 1);
    add_bell(2, QTime(8, 1), QStringLiteral("1000000"), 0);
    // Autostarted just before the minute, the start-up reached the bell engine after the minute began.
    clock.set(monday(8, 0, 0, 250));
    // The start-up call has to look at the current minute itself, as no tick is sent here.
    w->ue_init_ling();
    EXPECT_TRUE(w->ib_ling) << "the ticker's first tick comes only at 08:00:01";
    EXPECT_EQ(w->ole_ling->url(), intermittent_bell());
    ASSERT_TRUE(bell_ended());

    // Started in the minute before a bell, the player is made ready from the start.
    w->wf_ling_stop();
    clock.set(monday(8, 0, 59, 500));
    w->ue_init_ling();
    EXPECT_FALSE(w->ib_ling);
    // At 08:00:59.500 the coming minute is 08:01, so the file of bell 2 is loaded without waiting
    // for a first tick.
    EXPECT_EQ(engine->prepared_bell(), continuous_bell());
}

TEST_F(bell_test, the_start_up_binds_the_bell_tick_and_loads_the_list_whatever_the_switch) {
    add_bell(1, QTime(8, 0), QStringLiteral("1000000"), 0);
    w->ib_lingtask = false;
    w->ue_init_ling();
    ASSERT_NE(w->iuo_ling, nullptr);
    EXPECT_EQ(w->iuo_ling->ipo_object, w.get());
    EXPECT_EQ(w->iuo_ling->is_timer, QStringLiteral("ue_ling"));
    // Here the list is filled although the switch is off, whereas wf_ling_linglist called with the
    // switch off leaves it empty.
    EXPECT_EQ(bells(), QList<qint32>{1});
    EXPECT_TRUE(engine->bell_ticker().running());

    // Each tick of the ticker runs ue_ling through the timing object.
    w->ib_lingtask = true;
    clock.set(monday(8, 0));
    // Sent by hand in place of waiting for the ticker's own timer.
    emit engine->bell_ticker().tick();
    EXPECT_TRUE(w->ib_ling);
    ASSERT_TRUE(bell_ended());

    // The window's shutdown destroys the timing object; the ticker stops with it.
    delete w->iuo_ling;
    // The engine follows the object through a guarded pointer, but the window's plain member would
    // be left dangling.
    w->iuo_ling = nullptr;
    emit engine->bell_ticker().tick();
    // It is the tick after the deletion that finds the timing object gone and stops the ticker.
    EXPECT_FALSE(engine->bell_ticker().running());
}

}  // namespace
