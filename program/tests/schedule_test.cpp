// Bells, broadcasts and songs over stretches of a day, with the three engines working together.
#include <gtest/gtest.h>

#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dberror.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "program/tests/schedule_fixture.h"
#include "windows/broadcasting/bc_w_view_draft.h"

namespace {

using schedule = schedule_fixture;

// At 8:10 both tasks are running, and the default list has a song as well, so a wrong choice would
// show under its own name. The songs last 600 seconds, far beyond the ten or so played here, so
// one entry is all that may appear.
TEST_F(schedule, of_overlapping_music_tasks_the_higher_task_number_plays) {
    // Stored in the other order, so that the order the rows come back in decides nothing.
    add_music_task(2, QTime(8, 0), QTime(8, 30));
    add_music_task(1, QTime(8, 0), QTime(9, 0));
    add_song(1, QStringLiteral("长任务歌"), 600);
    add_song(2, QStringLiteral("短任务歌"), 600);
    add_song(0, QStringLiteral("默认歌"), 600);
    start(monday(8, 9, 59));
    run_until(monday(8, 10, 10));
    EXPECT_EQ(heard("song"), QStringList{"08:10:00 song 短任务歌"});
}

TEST_F(schedule, the_first_song_of_a_working_day_comes_from_the_music_task_of_that_minute) {
    set_work(QTime(8, 0), QTime(17, 0));
    add_music_task(1, QTime(8, 0), QTime(9, 0));
    add_song(1, QStringLiteral("任务歌"), 600);
    add_song(0, QStringLiteral("默认歌"), 600);
    // The start lies three seconds before the working day. The single entry at 08:00:00 also
    // proves that nothing sounded before it, neither the default song nor the task's.
    start(monday(7, 59, 57));
    run_until(monday(8, 0, 10));
    EXPECT_EQ(heard("song"), QStringList{"08:00:00 song 任务歌"});
}

TEST_F(schedule, a_line_due_behind_a_bell_still_waits_after_the_list_is_rebuilt) {
    // The bell has to outlast the minute in which both lines fall due. By the rebuild at 10:01 the
    // single line's only minute, 10:00, is over, so a list built from the current time alone would
    // lose it.
    bell_seconds = 180;
    add_bell(1, QTime(10, 0));
    add_broadcast({.id = 1, .begin = QTime(10, 0), .end = {}, .content = QStringLiteral("单次通知")});
    add_broadcast({.id = 2,
                   .begin = QTime(10, 0),
                   .end = QTime(11, 0),
                   .interval = 30,
                   .content = QStringLiteral("重复通知")});
    start(monday(9, 59, 50));
    run_until(monday(10, 1, 0, 500));
    // A page's edit asks for a rebuild while both lines wait behind the bell.
    w->is_refreshflag.clear();
    run_until(monday(10, 3, 30));
    EXPECT_EQ(heard("bell"), (QStringList{"10:00:00 bell 连续铃声", "10:03:00 bell -"}));
    // The "-" between the two lines shows that the second was handed to speech only after the
    // first had ended. Two lines queued together would follow each other with no silence noted.
    EXPECT_EQ(heard("speech"), (QStringList{"10:03:00 speech 单次通知", "10:03:10 speech -",
                                            "10:03:10 speech 重复通知", "10:03:20 speech -"}));
}

// Timers that meet at the start of a second come in no fixed order.
class schedule_in_order : public schedule_fixture, public ::testing::WithParamInterface<bool> {};

// 10:00:00 is an even second, so all four timers meet there. With the polls first, the broadcast
// poll comes before the tick that starts the bell, and the line must still wait for it.
TEST_P(schedule_in_order, a_line_due_with_a_bell_is_spoken_after_the_bell) {
    if (GetParam())
        order = {broadcast_poll, player_poll, window_timer, bell_tick};
    add_bell(1, QTime(10, 0));
    add_broadcast({.id = 1, .begin = QTime(10, 0), .end = {}, .content = QStringLiteral("通知")});
    start(monday(9, 59, 50));
    run_until(monday(10, 1, 0));
    EXPECT_EQ(heard("bell"), (QStringList{"10:00:00 bell 连续铃声", "10:00:30 bell -"}));
    EXPECT_EQ(heard("speech"), (QStringList{"10:00:30 speech 通知", "10:00:40 speech -"}));
}

// With the polls first, the player is polled at 10:00:00 before the window timer and the bell tick
// have come. The song must start in that same second all the same, not at the next poll two
// seconds later.
TEST_P(schedule_in_order, a_music_task_starts_as_its_minute_begins) {
    if (GetParam())
        order = {broadcast_poll, player_poll, window_timer, bell_tick};
    add_music_task(1, QTime(10, 0), QTime(10, 30));
    add_song(1, QStringLiteral("任务歌"), 600);
    start(monday(9, 59, 50));
    run_until(monday(10, 0, 10));
    EXPECT_EQ(heard("song"), QStringList{"10:00:00 song 任务歌"});
}

TEST_P(schedule_in_order, under_another_programs_exclusive_lock_a_bell_starts_before_any_statement_waits) {
    if (GetParam())
        order = {broadcast_poll, player_poll, window_timer, bell_tick};
    add_bell(1, QTime(10, 0));
    start(monday(9, 59, 50));
    run_until(monday(9, 59, 55, 500));
    transaction other;
    ASSERT_TRUE(env.connect(other));
    // In this mode SQLite keeps the file lock after the commit, until the connection closes. The
    // update changes no value; it is there only to take the lock.
    ASSERT_TRUE(other.execute(QStringLiteral("pragma locking_mode = exclusive")));
    ASSERT_TRUE(other.execute(QStringLiteral("update bc_t_parm set parmvalue = parmvalue")));
    ASSERT_TRUE(other.commit());
    run_until(monday(9, 59, 59, 500));

    // Every statement that meets the lock fails after its wait, and the driver says so.
    static QStringList* waited = nullptr;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture anything and
    // reaches the list and the window through static pointers. The old handler goes back before
    // the checks, as the list is local to this test.
    QStringList seen;
    waited = &seen;
    static bc_w_main* window = nullptr;
    window = w.get();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            // The bell's state is read at the moment a statement gives up, which shows on which
            // side of the bell's start the wait came.
            if (m.contains(QLatin1String("locked")))
                *waited << (window->ole_ling->playstate() == media_player::playing
                                ? QStringLiteral("after the bell")
                                : QStringLiteral("before the bell"));
        });
    run_until(monday(10, 0, 0, 500));
    qInstallMessageHandler(before);
    waited = nullptr;

    EXPECT_EQ(heard("bell"), QStringList{"10:00:00 bell 连续铃声"});
    // Without this check the next one would also pass when no statement had met the lock at all.
    ASSERT_FALSE(seen.isEmpty()) << "the tick's statements met the lock";
    EXPECT_FALSE(seen.contains(QStringLiteral("before the bell"))) << seen.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(polls, schedule_in_order, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "polls_first" : "bell_first"; });

TEST_F(schedule, a_bell_during_a_prelude_starts_no_background_music) {
    // A prelude of 120 seconds from 9:59:00 would last until 10:01:00, so the bell at 10:00:00
    // falls in the middle of it and has to cut it off.
    speech.wav_seconds = 120;
    add_bell(1, QTime(10, 0));
    add_broadcast(
        {.id = 1, .begin = QTime(9, 59), .end = {}, .content = QStringLiteral("通知"), .bmid = 2, .ding = 1});
    start(monday(9, 58, 50));
    run_until(monday(10, 0, 10));
    EXPECT_EQ(heard("speech"), (QStringList{"09:59:00 speech prelude", "10:00:00 speech -"}));
    EXPECT_EQ(heard("bell"), QStringList{"10:00:00 bell 连续铃声"});
    EXPECT_EQ(heard("song"), QStringList{});
}

TEST_F(schedule, a_minute_without_a_tick_rings_its_bell_only_within_a_minute_of_its_start) {
    add_bell(1, QTime(8, 0));
    add_bell(2, QTime(8, 5), 1);
    start(monday(7, 59, 50));
    run_until(monday(7, 59, 59));
    // The next tick is at 8:00:40, forty seconds into the bell's minute, so the bell still rings,
    // late.
    stall_until(monday(8, 0, 39, 500));
    run_until(monday(8, 4, 59));
    // The last tick was at 8:04:59 and the next comes at 8:06:01, 61 seconds after the second
    // bell's time. That bell is passed over, and the list below holds only the first.
    stall_until(monday(8, 6, 0, 500));
    run_until(monday(8, 6, 10));
    EXPECT_EQ(heard("bell"), (QStringList{"08:00:40 bell 连续铃声", "08:01:10 bell -"}));
}

TEST_F(schedule, a_day_list_that_failed_to_load_is_loaded_at_the_next_tick) {
    add_broadcast({.id = 1, .begin = QTime(8, 10), .end = {}, .content = QStringLiteral("通知")});
    // With the table renamed the load fails as the engines start. The rename back below repairs
    // the database only, so the line at 8:10 is spoken only if the program loads the list again by
    // itself.
    sql(QStringLiteral("alter table bc_t_bctask rename to bc_t_bctask_away"));
    start(monday(8, 0, 0));
    run_until(monday(8, 0, 3));
    EXPECT_TRUE(opened_windows.isEmpty()) << "no window waits for a person";
    ASSERT_FALSE(boxes.calls.empty()) << "the failed load is reported";
    EXPECT_FALSE(boxes.last().waits);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("bc_t_bctask"))) << boxes.last().text.toStdString();
    sql(QStringLiteral("alter table bc_t_bctask_away rename to bc_t_bctask"));
    run_until(monday(8, 10, 5));
    EXPECT_EQ(heard("speech"), QStringList{"08:10:00 speech 通知"});
}

TEST_F(schedule, a_failed_save_holds_nothing_while_its_error_window_waits_for_a_person) {
    add_broadcast({.id = 1, .begin = QTime(10, 0), .end = {}, .content = QStringLiteral("通知")});
    // The trigger refuses each new draft, so the save fails inside the database with a text that
    // the test can look for in the error window.
    sql(
        QStringLiteral("create trigger no_drafts before insert on bc_t_draft "
                       "begin select raise(abort, 'no drafts today'); end"));
    start(monday(9, 59, 50));
    int written = 0;
    QString error_shown;
    bool marked = false;
    bc_w_view_draft draft;
    // The hook is entered twice, one call inside the other: first for the draft page, then for the
    // error window that the click on save opens. The error window's part therefore runs while the
    // failed save is still on the call stack.
    set_modal_hook([&](QWidget* window) {
        if (window == &draft) {
            draft.dw_1->setitem(1, QStringLiteral("draftname"), QStringLiteral("早会"));
            draft.dw_1->setitem(1, QStringLiteral("draftcontent"), QStringLiteral("早会内容"));
            draft.cb_save->click();
            draft.ib_edit = false;
            draft.close();
            return;
        }
        auto* error = qobject_cast<pqx_w_dberror*>(window);
        ASSERT_NE(error, nullptr);
        error_shown = error->mle_errtext->toPlainText();
        // The window waits for a person; another program and the broadcast go on meanwhile.
        transaction other;
        ASSERT_TRUE(env.connect(other));
        // Each update needs SQLite's write lock, so all five succeed only if the failed save has
        // left no transaction open on the program's connection.
        for (int i = 0; i < 5; ++i)
            if (other.execute(
                    QStringLiteral("update bc_t_parm set parmvalue = parmvalue where parmid = 5")) &&
                other.commit())
                ++written;
        run_until(monday(10, 0, 3));
        nlong flag;
        // The line was stored with bcflag 0. Reading 1 through the other connection shows that the
        // broadcast's own update was committed while the error window was still open.
        marked = other.select_into(QStringLiteral("select bcflag from bc_t_bctask where taskid = 1"), {},
                                   {flag}) &&
                 flag == 1;
        error->close();
    });
    open_with_parm(&draft, QStringLiteral("#1N#2"));

    EXPECT_TRUE(error_shown.contains(QStringLiteral("no drafts today"))) << error_shown.toStdString();
    EXPECT_EQ(written, 5);
    EXPECT_EQ(heard("speech"), QStringList{"10:00:00 speech 通知"});
    EXPECT_TRUE(marked);
    EXPECT_FALSE(sqlca().in_transaction());
}

}  // namespace
