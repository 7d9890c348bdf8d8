/*
 * Runs the day list and its poll against a test database, a clock the tests set, and recorded
 * speech. The usual order is to add tasks, build the list, set the clock and call the poll, then
 * compare the lines left, the texts spoken and the broadcast flags. A speech counts as running
 * until stream_end(), so a test that wants a further line spoken has to call that first. Lateness
 * is simply the distance between a line's minute and the clock, while time-outs are given in
 * minutes.
 */
#include "app/bc_f_systemerrlog_output.h"
#include "app/bc_w_systemerrlog.h"
#include "broadcast_fixture.h"
#include "foundation/pqx_f_sqlresult.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/unattended.h"

using fixture::at;
using fixture::task;

namespace {

// One row of the table: the tasks to store, the moment the list is built, and the lines it must
// then show, each as start time and task id, such as "08:40 1".
struct expansion_case {
    const char* name;
    std::vector<task> tasks;
    QDateTime built;
    QStringList expected;
};

// Returns a QVariant so that a row can give either a time or, with QVariant(), a NULL in the same
// field.
QVariant hm(int h, int m) {
    return QTime(h, m);
}

}  // namespace

// A passed time is listed only for a single-time task within its time-out: 10:00 with 10 minutes,
// built at 10:05:30, is 330 s late against 600 and stays. A repeating task goes on with its next
// step instead: from 08:00 every 20 minutes, built at 08:30:40, it gives 08:40 and 09:00, however
// long its time-out.
TEST_F(broadcast_test, the_day_list_expands_into_sorted_broadcast_times) {
    const expansion_case cases[] = {
        {"single time within its time-out",
         {{.begin = hm(10, 0), .timeout = 10}},
         at(10, 5, 30),
         {"10:00 1"}},
        {"single time past without time-out", {{.begin = hm(10, 0), .timeout = 0}}, at(10, 5), {}},
        {"single time still to come", {{.begin = hm(10, 0), .timeout = 0}}, at(9, 59), {"10:00 1"}},
        {"the current minute is listed", {{.begin = hm(10, 0)}}, at(10, 0, 45), {"10:00 1"}},
        {"repeating: passed times never listed",
         {{.begin = hm(8, 0), .end = hm(9, 0), .interval = 20, .timeout = 600}},
         at(8, 30, 40),
         {"08:40 1", "09:00 1"}},
        {"repeating: up to the end time",
         {{.begin = hm(8, 0), .end = hm(8, 50), .interval = 20}},
         at(7, 0),
         {"08:00 1", "08:20 1", "08:40 1"}},
        {"repeating: begin after end gives the begin only",
         {{.begin = hm(18, 0), .end = hm(8, 0), .interval = 30}},
         at(7, 0),
         {"18:00 1"}},
        {"repeating: ends before midnight",
         {{.begin = hm(23, 0), .end = hm(23, 59), .interval = 40}},
         at(7, 0),
         {"23:00 1", "23:40 1"}},
        {"negative interval", {{.begin = hm(10, 0), .end = hm(11, 0), .interval = -5}}, at(7, 0), {}},
        {"not on today's weekday", {{.wednesday = 0}}, at(7, 0), {}},
        {"sorted by time, priority and task",
         {{.id = 4, .begin = hm(12, 0), .level = 2},
          {.id = 3, .begin = hm(12, 0), .level = 1},
          {.id = 2, .begin = hm(12, 0), .level = 2},
          {.id = 1, .begin = hm(11, 0), .level = 5}},
         at(7, 0),
         {"11:00 1", "12:00 3", "12:00 2", "12:00 4"}},
        {"NULL interval: once at the begin",
         {{.begin = hm(10, 0), .interval = QVariant()}},
         at(7, 0),
         {"10:00 1"}},
        {"NULL time-out: no limit to come, none past",
         {{.id = 1, .begin = hm(10, 0), .timeout = QVariant()},
          {.id = 2, .begin = hm(6, 0), .timeout = QVariant()}},
         at(7, 0),
         {"10:00 1"}},
        {"NULL end time: the begin only",
         {{.begin = hm(10, 0), .end = QVariant(), .interval = 10}},
         at(7, 0),
         {"10:00 1"}},
        {"NULL begin time or weekday flag: nothing",
         {{.id = 1, .begin = QVariant()}, {.id = 2, .wednesday = QVariant()}},
         at(7, 0),
         {}},
    };
    for (const expansion_case& c : cases) {
        // The cases reuse task ids, so the rows of the case before have to go first.
        ASSERT_TRUE(test_env::run_script(sqlca(), QStringLiteral("delete from bc_t_bctask")));
        for (const task& t : c.tasks)
            add(t);
        clock.set(c.built);
        // Each case a day of its own: no line of the case before waits in the list.
        page().dw_bclist->reset();
        build();
        EXPECT_EQ(lines(), c.expected) << c.name;
        // A filled list must also have its first row current and selected; an empty one has no row
        // to check.
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(page().dw_bclist->getrow() == 1 && page().dw_bclist->isselected(1)) << c.name;
        }
    }
}

// Either switch alone must empty the list. The first build proves that the task is listed
// otherwise, and ib_broadcasttask goes back on before ib_work goes off, so the last check rests on
// ib_work alone.
TEST_F(broadcast_test, the_list_stays_empty_with_the_switch_off_or_outside_working_time) {
    add({.begin = QTime(10, 0)});
    build();
    ASSERT_EQ(lines().size(), 1);
    w->ib_broadcasttask = false;
    build();
    EXPECT_TRUE(lines().isEmpty());
    w->ib_broadcasttask = true;
    w->ib_work = false;
    build();
    EXPECT_TRUE(lines().isEmpty());
}

// With a tick every two seconds, 09:59:58 is the last one before the minute and must leave the
// line standing. At 10:00:00 a single call takes the line, speaks it and sets its flag.
TEST_F(broadcast_test, a_line_is_taken_from_the_first_tick_of_its_minute_and_marked_broadcast) {
    add({.begin = QTime(10, 0), .timeout = 10});
    build();
    clock.set(at(9, 59, 58));
    w->ue_broadcast();
    EXPECT_EQ(lines().size(), 1);
    EXPECT_TRUE(spoken().isEmpty());
    clock.set(at(10, 0, 0));
    w->ue_broadcast();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("广播内容")});
    EXPECT_TRUE(w->ib_broadcast);
    EXPECT_EQ(bcflag(1), 1);
}

// While ib_ling is set the polls leave the line alone, even at 10:06 when its 5 minutes are over;
// lateness is judged only after the bell. Then 360 s against 300 drops the line, unspoken,
// unmarked and without a message.
TEST_F(broadcast_test, a_bell_holds_the_line_back_until_it_is_too_late) {
    add({.begin = QTime(10, 0), .timeout = 5});
    build();
    w->ib_ling = true;
    for (int minute = 0; minute < 7; ++minute) {
        clock.set(at(10, minute));
        w->ue_broadcast();
    }
    EXPECT_EQ(lines().size(), 1);
    w->ib_ling = false;
    w->ue_broadcast();  // 10:06: 360 s late
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(spoken().isEmpty());
    EXPECT_EQ(bcflag(1), 0);
    EXPECT_TRUE(boxes.calls.empty());
}

// Four tasks share 12:00 and are taken in the order of their level, one line per poll. Dropping a
// late line uses up a poll too, so at 12:03 the first call only removes task 2 and the second
// speaks task 3. Being exactly 180 s late with 180 allowed still counts as in time.
TEST_F(broadcast_test, waiting_lines_are_judged_by_their_own_time_out_once_the_speech_ends) {
    add({.id = 1, .begin = QTime(12, 0), .timeout = 1, .level = 1, .content = QStringLiteral("一")});
    add({.id = 2, .begin = QTime(12, 0), .timeout = 2, .level = 2, .content = QStringLiteral("二")});
    add({.id = 3, .begin = QTime(12, 0), .timeout = 3, .level = 3, .content = QStringLiteral("三")});
    add({.id = 4, .begin = QTime(12, 0), .timeout = 0, .level = 4, .content = QStringLiteral("四")});
    clock.set(at(11, 0));
    build();
    clock.set(at(12, 0));
    w->ue_broadcast();
    w->ue_broadcast();  // the first one is being spoken
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("一")});
    EXPECT_EQ(lines(), (QStringList{"12:00 2", "12:00 3", "12:00 4"}));

    // The time spent waiting for the running speech counts as lateness, so the clock moves on
    // before the stream ends.
    clock.set(at(12, 3));
    stream_end();
    w->ue_broadcast();  // 180 s late: task 2 allows 120
    EXPECT_EQ(lines(), (QStringList{"12:00 3", "12:00 4"}));
    w->ue_broadcast();  // task 3 allows 180
    EXPECT_EQ(spoken(), (QStringList{"一", "三"}));
    clock.set(at(12, 20));
    stream_end();
    w->ue_broadcast();  // a time-out of 0 sets no limit
    EXPECT_EQ(spoken(), (QStringList{"一", "三", "四"}));
    // Task 2 was dropped without being spoken, so it must not count as broadcast.
    EXPECT_EQ(bcflag(2), 0);
    EXPECT_EQ(bcflag(4), 1);
}

// At 10:00:50 task 1 is still well within its 30 minutes, so its time-out alone would list it
// again; only the memory of taken lines keeps it out. That memory holds the minute as well as the
// task, which is why task 2 loses 10:00 but keeps 10:10 and later.
TEST_F(broadcast_test, a_rebuild_does_not_speak_a_taken_line_again_the_same_day) {
    add({.id = 1, .begin = QTime(10, 0), .timeout = 30});
    add({.id = 2, .begin = QTime(10, 0), .end = QTime(11, 0), .interval = 10});
    clock.set(at(9, 0));
    build();
    clock.set(at(10, 0, 10));
    w->ue_broadcast();
    stream_end();
    w->ue_broadcast();
    stream_end();
    ASSERT_EQ(spoken().size(), 2);

    clock.set(at(10, 0, 50));  // an edit on the broadcast-task page
    build();
    EXPECT_EQ(lines(), (QStringList{"10:10 2", "10:20 2", "10:30 2", "10:40 2", "10:50 2", "11:00 2"}));
    // The minute has come but no poll has run since, so this line is due without being taken and
    // has to stay listed.
    clock.set(at(10, 10));
    build();
    EXPECT_EQ(lines().first(), QStringLiteral("10:10 2"));

    // A full week keeps the weekday, so the tasks still apply, while the new date clears the
    // memory of taken lines. At 10:05 the 10:00 line of task 1 is 300 s late against 1800 and is
    // listed again.
    clock.set(QDateTime(QDate(2024, 3, 13), QTime(10, 5)));  // next Wednesday
    build();
    EXPECT_EQ(lines().first(), QStringLiteral("10:00 1"));
}

// A refused text still uses up its line: it leaves the list and isn't tried again. The flag stays
// 0, because only a text that reached the speech library marks its task.
TEST_F(broadcast_test, a_refused_text_leaves_the_task_unmarked) {
    add({.begin = QTime(10, 0), .vsid = 2});
    write_file(QStringLiteral("voices.ini"), QString());
    build();
    clock.set(at(10, 0));
    w->ue_broadcast();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(spoken().isEmpty());
    EXPECT_FALSE(w->ib_broadcast);
    EXPECT_EQ(bcflag(1), 0);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_TRUE(player.calls.isEmpty()) << "no sample for a scheduled broadcast";
}

// Lines are built ahead, so a task can vanish before its line falls due. Here the read succeeds
// and finds no row, which drops the line; a read that fails keeps it for the next tick.
TEST_F(broadcast_test, a_line_whose_task_was_deleted_is_dropped) {
    add({.begin = QTime(10, 0)});
    build();
    ASSERT_TRUE(test_env::run_script(sqlca(), QStringLiteral("delete from bc_t_bctask")));
    clock.set(at(10, 0));
    w->ue_broadcast();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(spoken().isEmpty());
    EXPECT_FALSE(w->ib_broadcast);
}

// The first insert succeeds and the second fails, leaving half a save. pqx_f_sqlresult() then
// opens the error window, and the hook runs a poll inside it. Were the save's transaction still
// open at that moment, a commit by the poll would store the first draft as well; the draft count
// of 0 rules that out.
TEST_F(broadcast_test, a_refused_save_while_a_line_falls_due_commits_nothing_of_the_save_and_holds_no_mark) {
    add({.begin = QTime(10, 0)});
    build();
    bool ticked = false;
    // The database-error window of the refused save is open when the line falls due.
    set_modal_hook([&](QWidget* window) {
        clock.set(at(10, 0));
        w->ue_broadcast();
        ticked = true;
        window->close();
    });
    {
        sql_unit unit;
        ASSERT_TRUE(unit.ok());
        ASSERT_TRUE(sqlca().execute(
            QStringLiteral("insert into bc_t_draft (draftid, draftname) values (1, '前一半')")));
        EXPECT_FALSE(sqlca().execute(QStringLiteral("insert into bc_t_draft (draftid) values (1)")));
        EXPECT_FALSE(pqx_f_sqlresult());
        unit.rollback();
    }
    // The hook captures this test's locals by reference, so it must not outlive them.
    set_modal_hook({});
    ASSERT_TRUE(ticked);
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("广播内容")}) << "the broadcast itself never waits";
    qint32 drafts = -1;
    ASSERT_TRUE(sqlca().select_into(QStringLiteral("select count(*) from bc_t_draft"), {}, {drafts}));
    EXPECT_EQ(drafts, 0);
    EXPECT_EQ(bcflag(1), 1) << "the save was rolled back before its window: the mark waited on nobody";
}

// A second connection plays the other program. It writes and commits after an idle tick and again
// after one that speaks and sets the flag; a transaction left open by either tick could lock it
// out.
TEST_F(broadcast_test, between_ticks_another_program_can_write) {
    add({.begin = QTime(10, 0)});
    build();
    transaction other;
    ASSERT_TRUE(env.connect(other));
    for (const QDateTime& tick : {at(9, 59, 58), at(10, 0, 0)}) {
        clock.set(tick);
        w->ue_broadcast();
        EXPECT_FALSE(sqlca().in_transaction());
        EXPECT_TRUE(other.execute(QStringLiteral("update bc_t_bctask set stopflag = 0")) && other.commit())
            << other.sqlerrtext.toStdString();
    }
    EXPECT_EQ(bcflag(1), 1);
}

// The uncommitted update in `other` holds the write lock, so at 10:00 the text is spoken but its
// mark can't be written. The error has to go to the log and a pop-up that isn't modal, since a
// window waiting for an answer would hold up the polls that follow. The ticks arrive through the
// timer object, which is bound to ue_broadcast, not by a direct call.
TEST_F(broadcast_test, a_locked_database_costs_the_mark_a_tick_and_the_error_waits_on_nobody) {
    add({.begin = QTime(10, 0)});
    add({.id = 2, .begin = QTime(10, 1)});
    build();
    gs_errorlog = env.data_folder() + QStringLiteral("/SystemError.Log");
    use_errorlog_for_unattended();
    int windows_waited = 0;
    set_modal_hook([&](QWidget* window) {
        ++windows_waited;
        window->close();
    });
    transaction other;  // another program holds the database's write lock
    ASSERT_TRUE(env.connect(other));
    ASSERT_TRUE(other.execute(QStringLiteral("update bc_t_vs set vsspeed = 0 where vsid = 3")));

    clock.set(at(10, 0));
    w->iuo_broadcast->timer();
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("广播内容")});
    EXPECT_EQ(bcflag(1), 0);
    EXPECT_EQ(windows_waited, 0);
    EXPECT_TRUE(boxes.calls.empty());
    QFile log(gs_errorlog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("数据库错误")) && logged.contains(QStringLiteral("locked")))
        << logged.toStdString();
    ASSERT_NE(bc_w_systemerrlog::current(), nullptr) << "shown in the error log's pop-up";
    EXPECT_FALSE(bc_w_systemerrlog::current()->isModal());

    // The pop-up stays open; the poll goes on and marks the line once the lock is gone.
    ASSERT_TRUE(other.commit());
    // Ending the first speech lets the 10:01 tick speak task 2. The same tick also writes the mark
    // still owed to task 1, so both flags are set afterwards.
    stream_end();
    clock.set(at(10, 1));
    w->iuo_broadcast->timer();
    EXPECT_EQ(spoken().size(), 2);
    EXPECT_EQ(bcflag(1), 1);
    EXPECT_EQ(bcflag(2), 1);
    EXPECT_EQ(windows_waited, 0);
    // The pop-up, the log and the modal hook are shared by the whole process, so they are put back
    // for the tests that follow.
    bc_w_systemerrlog::current()->close();
    set_unattended_log({});
    set_modal_hook({});
}

// Renaming the table makes the read itself fail, which says nothing about whether the task exists.
// The line therefore stays, and the tick at 10:00:02, well within the 5 minutes, speaks it once
// the table is back.
TEST_F(broadcast_test, a_task_that_cant_be_read_keeps_its_line_for_the_next_tick) {
    add({.begin = QTime(10, 0), .timeout = 5});
    build();
    ASSERT_TRUE(test_env::run_script(sqlca(), QStringLiteral("alter table bc_t_bctask rename to bc_t_away")));
    clock.set(at(10, 0));
    w->iuo_broadcast->timer();
    EXPECT_TRUE(spoken().isEmpty());
    EXPECT_EQ(lines(), QStringList{QStringLiteral("10:00 1")});
    ASSERT_FALSE(boxes.calls.empty());
    // The message must not wait for an answer, or the poll would stand still behind it.
    EXPECT_FALSE(boxes.last().waits);
    ASSERT_TRUE(test_env::run_script(sqlca(), QStringLiteral("alter table bc_t_away rename to bc_t_bctask")));
    clock.set(at(10, 0, 2));
    w->iuo_broadcast->timer();
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("广播内容")});
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(broadcast_test, start_up_binds_and_starts_the_two_second_poll) {
    ASSERT_NE(w->iuo_broadcast, nullptr);
    EXPECT_EQ(w->iuo_broadcast->ipo_object, w.get());
    EXPECT_EQ(w->iuo_broadcast->is_timer, QStringLiteral("ue_broadcast"));
    EXPECT_TRUE(poll_started);
    EXPECT_EQ(w->iuo_broadcast->Interval(), 2.0);
    EXPECT_TRUE(boxes.calls.empty());
}

// Uses a window and engine of its own, so that the failing open leaves the fixture's engine alone.
// The poll timer is created but must not run, and a later request to speak repeats the message.
// The recorded calls hold nothing but the one open, so the library is not touched again after it
// failed.
TEST_F(broadcast_test, after_a_failed_open_nothing_is_spoken_and_users_are_told_why) {
    bc_w_main other;
    recording_speech failing;
    failing.open_answer = false;
    bc_n_broadcast broken(other, failing);
    other.install_engines(nullptr, &broken, &player);
    other.ue_init_broadcast();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("TTS引擎错误,请检查您是否安装了SAPI5!"));
    EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
    ASSERT_NE(other.iuo_broadcast, nullptr);
    EXPECT_FALSE(other.iuo_broadcast->Running());

    other.wf_broadcast_play(QStringLiteral("现在广播"), 1, 0, false, true);
    EXPECT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("TTS引擎错误,请检查您是否安装了SAPI5!"));
    EXPECT_FALSE(other.ib_broadcast);
    EXPECT_EQ(failing.calls, QStringList{QStringLiteral("open")});
}

// Two tasks repeating each minute from 00:00 to 23:59 give 2 x 1440 = 2880 lines; task 2 leads in
// every minute because its level is 1. Only 1000 are shown, so the rest must follow from behind
// the list without a gap or a repeat.
TEST_F(broadcast_test, a_long_day_is_listed_a_thousand_lines_at_a_time_in_order_as_the_poll_takes_them) {
    add({.id = 1, .begin = QTime(0, 0), .end = QTime(23, 59), .interval = 1, .level = 2});
    add({.id = 2, .begin = QTime(0, 0), .end = QTime(23, 59), .interval = 1, .level = 1});
    QStringList day;
    for (int m = 0; m < 24 * 60; ++m)
        for (const int task : {2, 1})
            day << QTime(m / 60, m % 60).toString(QStringLiteral("hh:mm")) + QStringLiteral(" %1").arg(task);
    clock.set(at(0, 0));
    build();
    EXPECT_EQ(lines(), day.mid(0, 1000));

    // Tasks deleted since the build: each poll drops the due line at the top, and the lines behind the
    // list come in, in order, before it runs short.
    ASSERT_TRUE(test_env::run_script(sqlca(), QStringLiteral("delete from bc_t_bctask")));
    // At 23:59 the whole day is due, so each poll can take the line at the top. Nothing is spoken,
    // hence no stream has to end in between, and 2880 polls empty the list.
    clock.set(at(23, 59));
    for (qsizetype taken = 1; taken <= day.size(); ++taken) {
        w->ue_broadcast();
        const long shown = page().dw_bclist->rowcount();
        ASSERT_LE(shown, 1000);
        // The list may shrink between refills, but not below 500 while that many lines are left.
        // Near the end the floor is the remainder: after 2700 polls, 180.
        ASSERT_GE(shown, std::min<long>(500, long(day.size() - taken)));
        // The full comparison runs on every 250th poll and on the last. Expecting the day from
        // index `taken` on catches a line lost, doubled or misplaced by a refill.
        if (taken % 250 == 0 || taken == day.size()) {
            ASSERT_EQ(lines(), day.mid(taken, shown)) << taken;
        }
    }
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(spoken().isEmpty());
}

TEST_F(broadcast_test, lines_due_behind_the_list_still_wait_after_a_rebuild) {
    add({.id = 1, .begin = QTime(0, 0), .end = QTime(23, 59), .interval = 1, .level = 2});
    add({.id = 2, .begin = QTime(0, 0), .end = QTime(23, 59), .interval = 1, .level = 1});
    clock.set(at(0, 0));
    build();
    ASSERT_EQ(lines().size(), 1000);
    // With two lines a minute, row 1000 is the second line of the 500th minute: 08:19, task 1.
    ASSERT_EQ(lines().last(), "08:19 1");
    // Noon, and nothing taken meanwhile (a long broadcast): every line since midnight still waits.
    clock.set(at(12, 0));
    // A fresh build at noon would leave out passed times of repeating tasks. These lines were
    // already waiting since the midnight build, so the rebuild has to carry them over, including
    // those not yet shown.
    build();
    ASSERT_EQ(lines().size(), 1000);
    EXPECT_EQ(lines().first(), "00:00 2");
    ASSERT_TRUE(test_env::run_script(sqlca(), QStringLiteral("delete from bc_t_bctask")));
    // The thousand polls use up 500 minutes of two lines each, 00:00 to 08:19, so the next line is
    // 08:20 of task 2.
    for (int i = 0; i < 1000; ++i)
        w->ue_broadcast();
    EXPECT_EQ(lines().first(), "08:20 2") << "the lines behind the list came in";
}
