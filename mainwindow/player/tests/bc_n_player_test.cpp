/*
 * Runs the player engine against a real main window and a test database, with the clock, the
 * random draw, the message boxes and the error log replaced by things a test can set or read. The
 * fixture inserts tasks and songs, moves the fixed clock, and drives the engine through its
 * selection, its poll or a direct play call; results are read from the window's fields, its lists
 * and ole_player. Play states change as events are processed, so tests that need a song to begin
 * or fail wait in the event loop. A second fixture loads 3000 songs in steps and calls back into
 * the engine between them.
 */
#include "mainwindow/player/bc_n_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "foundation/pqx_n_timing.h"
#include "mainwindow/player/bc_d_brow_playlist.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_player.h"
#include "mainwindow/shell/tabpage_playtask.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/unattended.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

// Monday.
const QDate monday(2024, 3, 4);

QDateTime at(const QDate& day, int h, int m, int s = 0) {
    return QDateTime(day, QTime(h, m, s));
}

// Today's music tasks as the clock loads them.
dw_object day_list() {
    // The query filters by date and stopflag. Time window and weekday flags come along as plain
    // columns, so deciding whether a task covers the present minute is left to the engine.
    dw_object o(QStringLiteral("bc_d_ds_playtask_today"));
    o.select = QStringLiteral(
        "SELECT taskid, taskbegtime, taskendtime, week1flag, week2flag, week3flag, week4flag, week5flag, "
        "week6flag, week7flag FROM bc_t_playtask WHERE taskid > 0 AND stopflag = 0 AND "
        "taskbegdate <= :adt_today AND taskenddate >= :adt_today");
    // The single value given to retrieve() fills :adt_today, which the query uses twice, for the
    // begin and the end date.
    o.arguments = {{QStringLiteral("adt_today"), QStringLiteral("date")}};
    o.add_column({.name = QStringLiteral("taskid"), .type = QStringLiteral("long")});
    o.add_column({.name = QStringLiteral("taskbegtime"), .type = QStringLiteral("datetime")});
    o.add_column({.name = QStringLiteral("taskendtime"), .type = QStringLiteral("datetime")});
    // week1flag belongs to Monday and week7flag to Sunday, the numbering of QDate::dayOfWeek().
    for (int d = 1; d <= 7; ++d)
        o.add_column({.name = QStringLiteral("week%1flag").arg(d), .type = QStringLiteral("int")});
    return o;
}

// The music-task page's list, as far as the marks go.
dw_object task_list() {
    dw_object o(QStringLiteral("bc_d_brow_playtask"));
    // playflag is a constant 0 and no table column: each retrieve starts without marks, and the
    // engine's marks live in the list's memory.
    o.select = QStringLiteral("SELECT taskid, taskname, 0 AS playflag FROM bc_t_playtask WHERE taskid <> 0");
    o.add_column({.name = QStringLiteral("taskid"), .type = QStringLiteral("long")});
    o.add_column({.name = QStringLiteral("taskname"), .type = QStringLiteral("char(50)")});
    o.add_column({.name = QStringLiteral("playflag"), .type = QStringLiteral("number")});
    return o;
}

// The defaults describe a task valid through 2024 on every weekday, in sequential mode (1; 0 is
// random) at full volume, so a test names just the fields it is about.
struct task {
    qint32 id;
    QString name;
    QTime beg, end;
    int playmode = 1;
    int volume = 100;
    QDate from = QDate(2024, 1, 1), to = QDate(2024, 12, 31);
    int stopflag = 0;
    int offday = 0;  // weekday whose flag is 0
};

// Members are built in the order they are declared and destroyed in reverse. The engine keeps a
// reference to the window, so w has to stand before engine; env comes first and outlasts them all.
// googletest makes a new fixture for each test, so no list, song or log record carries over.
class player_test : public ::testing::Test {
  protected:
    // The order matters: connection, then schema, then the lists that are bound to sqlca(). A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(env.connect());
        // No test here logs in with this password. The hash is made anew for each test, hence the
        // fastest setting.
        ASSERT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
        gs_sysname = QStringLiteral("校园广播");
        // Records land in `logged` instead of the program's error log, so tests can count them and
        // read their fields.
        engine.errorlog = [this](const player_errorlog_record& r) { logged.push_back(r); };
        w.install_engines(nullptr, nullptr, &engine);
        // Both lists get a data object and a connection but no rows yet: today() is filled by
        // select_at or by the test, tasks() by the one test that looks at its marks.
        today()->set_dataobject(day_list());
        today()->settransobject(sqlca());
        tasks()->set_dataobject(task_list());
        tasks()->settransobject(sqlca());
    }

    datastore* today() { return w.dw_playtask_today; }
    datastore* tasks() { return w.tab_m->tabpage_playtask->dw_playtask; }
    datastore* list() { return w.tab_m->tabpage_player->dw_playlist; }
    QString title() { return w.tab_m->tabpage_player->st_playtaskname->text(); }
    QColor status_colour() { return w.st_player_status->palette().color(QPalette::WindowText); }

    // A failing ASSERT leaves this helper without the commit but does not end the calling test,
    // which goes on to its own checks.
    void exec(const QString& sql, const QVariantList& params) {
        ASSERT_TRUE(sqlca().execute(sql, params)) << sqlca().sqlerrtext.toStdString();
        sqlca().commit();
    }

    void add_task(const task& t) {
        QVariantList v{
            t.id,     t.name,     bind_date(t.from), bind_date(t.to), bind_time(t.beg), bind_time(t.end),
            t.volume, t.playmode, t.stopflag};
        // Completes the sixteen values: nine task fields, then seven flags. With offday = 1 they
        // are 0,1,1,1,1,1,1; with the default 0 no d matches and all seven are 1.
        for (int d = 1; d <= 7; ++d)
            v << (d == t.offday ? 0 : 1);
        exec(QStringLiteral(
                 "insert into bc_t_playtask (taskid, taskname, taskbegdate, taskenddate, taskbegtime, "
                 "taskendtime, taskvolume, playmode, stopflag, week1flag, week2flag, week3flag, "
                 "week4flag, week5flag, week6flag, week7flag) "
                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             v);
    }

    // A short sound file in the data folder.
    QString sound(const QString& name, double seconds = 0.3) {
        // At 22050 samples a second the default 0.3 s gives 6615 samples. Tests that need a song
        // still playing at the next poll ask for 5 or 30 s.
        std::vector<qint16> s(size_t(seconds * 22050));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = qint16(6000 * std::sin(double(i) * 0.05));
        const QString path = env.data_folder() + QLatin1Char('/') + name;
        EXPECT_TRUE(write_wav_file(path, s.data(), qint64(s.size()), 22050));
        return path;
    }

    // Adds a song behind all the others and returns its key. Without a playtime it is an untimed
    // song, open to the ordinary choice; with one it belongs to its minute.
    qint32 add_song(qint32 taskid, const QString& name, const QString& path,
                    std::optional<QTime> playtime = {}, int volume = 100, int times = 1, int hotflag = 0) {
        nlong order;
        // The count runs over the whole table and not per task, so after three default songs the
        // first song of task 1 gets musicorder 4. Within one task the order still ascends.
        sqlca().select_into(QStringLiteral("select count(*) from bc_t_playlist"), {}, {order});
        exec(QStringLiteral("insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtime, "
                            "playtimes, playvolume, hotflag) values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {taskid, name, qint32(order.value_or(0) + 1), path,
              playtime ? bind_time(*playtime) : bind_value(ndatetime()), times, volume, hotflag});
        // The key is read back as the highest in the table, which is the new row's as long as keys
        // ascend.
        nlong id;
        sqlca().select_into(QStringLiteral("select max(musicid) from bc_t_playlist"), {}, {id});
        return qint32(id.value_or(0));
    }

    // The clock's daily reload, then the one-second selection.
    void select_at(const QDateTime& moment) {
        // The clock has to be set first: the engine compares the tasks with the clock's minute,
        // while the day list is fetched for the date of the same moment. Tests that merely move
        // the clock and poll stay on the playlist they have.
        clock.set(moment);
        today()->retrieve({moment.date()});
        engine.wf_player_playlist();
    }

    void load_default() {
        // The key is set before the load because the load fetches the songs of il_playtaskid; 0 is
        // the default playlist. This goes round the selection, so no day list is needed.
        w.il_playtaskid = 0;
        engine.dw_playlist_ue_retrieve();
    }

    // Plays on from the poll's choice: what it started, 0 for nothing.
    qint32 poll() {
        // A start shows as a changed key or a changed url. After a stop the url stays but the key
        // is 0, so starting the same song again is still seen (0 to a). A poll that leaves the
        // current song alone gives 0, and so does one that ends with no current song.
        const qint32 before = w.il_musicid;
        const QString url = w.ole_player->url();
        engine.ue_player();
        return w.il_musicid != before || w.ole_player->url() != url ? w.il_musicid : 0;
    }

    test_env env;
    message_box_recorder boxes;
    // Time stands still until a test calls set() or advance(), so minutes, days and the ten-second
    // limit pass without waiting.
    fixed_clock clock{at(monday, 9, 0)};
    bc_w_main w;
    std::deque<long> draws;
    // Scripted draws are used front to back, and 1 once they run out. std::min keeps the result
    // within 1 to n, the range draw_fn promises, even if a test scripts a larger number.
    bc_n_player engine{w, [this](long n) {
                           const long r = draws.empty() ? 1 : draws.front();
                           if (!draws.empty())
                               draws.pop_front();
                           return std::min(r, n);
                       }};
    std::vector<player_errorlog_record> logged;
};

// Begin and end are compared by the minute and both belong to the window: 8:30:59 still matches an
// end of 8:30, and 8:31:00 does not. Dates and the stop flag are settled by the day list's query,
// the time window and the weekday by the engine.
TEST_F(player_test, the_task_covering_the_minute_on_its_weekday_and_dates_is_current) {
    add_task({.id = 1, .name = QStringLiteral("早操"), .beg = QTime(8, 0), .end = QTime(8, 30)});
    add_task(
        {.id = 2, .name = QStringLiteral("周一休"), .beg = QTime(9, 0), .end = QTime(9, 10), .offday = 1});
    // Begin lies after end here, so no minute satisfies both bounds; 23:00 and 3:00 on the same
    // day both have to give 0.
    add_task({.id = 3, .name = QStringLiteral("跨夜"), .beg = QTime(22, 0), .end = QTime(6, 0)});
    // Valid from Tuesday to Sunday: on Monday at 10:30 the query leaves the row out, on Tuesday at
    // 10:30 it is current.
    add_task({.id = 4,
              .name = QStringLiteral("下周"),
              .beg = QTime(10, 0),
              .end = QTime(11, 0),
              .from = monday.addDays(1),
              .to = monday.addDays(6)});
    add_task(
        {.id = 5, .name = QStringLiteral("停用"), .beg = QTime(12, 0), .end = QTime(13, 0), .stopflag = 1});
    const struct {
        QDateTime moment;
        qint32 current;
    } cases[] = {
        {at(monday, 7, 59, 59), 0},
        {at(monday, 8, 0, 0), 1},
        {at(monday, 8, 30, 59), 1},
        {at(monday, 8, 31, 0), 0},
        {at(monday, 9, 5), 0},  // its weekday flag is 0
        {at(monday.addDays(1), 9, 5), 2},
        {at(monday, 23, 0), 0},  // a window across midnight never matches
        {at(monday, 3, 0), 0},
        {at(monday, 10, 30), 0},  // before its dates
        {at(monday.addDays(1), 10, 30), 4},
        {at(monday, 12, 30), 0},  // stopped
    };
    for (const auto& c : cases) {
        // The day list is fetched again for each case, since the cases switch between Monday and
        // Tuesday.
        select_at(c.moment);
        EXPECT_EQ(w.il_playtaskid, c.current) << c.moment.toString().toStdString();
    }
}

// Both tasks cover 8:10. Sorted ascending, the rows are 3, 7 and task 7 wins; descending they are
// 7, 3 and task 3 wins. So the position in the list decides, not the key or the later begin.
TEST_F(player_test, of_overlapping_tasks_the_last_row_of_the_day_list_is_current) {
    add_task({.id = 7, .name = QStringLiteral("七"), .beg = QTime(8, 0), .end = QTime(9, 0)});
    add_task({.id = 3, .name = QStringLiteral("三"), .beg = QTime(8, 5), .end = QTime(8, 20)});
    const struct {
        const char* order;
        qint32 current;
    } cases[] = {{"taskid A", 7}, {"taskid D", 3}};
    for (const auto& c : cases) {
        // No task has the key -1, so the expected value must come from the selection and cannot be
        // left over from the case before.
        w.il_playtaskid = -1;
        clock.set(at(monday, 8, 10));
        today()->retrieve({monday});
        today()->setsort(QString::fromLatin1(c.order));
        today()->sort();
        engine.wf_player_playlist();
        EXPECT_EQ(w.il_playtaskid, c.current) << c.order;
    }
}

// The clock stays at 8:10, inside the task's window, so each change of il_playtaskid comes from
// ib_musictask or ib_work alone. Either one being false is enough to go back to 0.
TEST_F(player_test, the_switch_and_the_working_period_fall_back_to_the_default_playlist) {
    add_task({.id = 1, .name = QStringLiteral("早操"), .beg = QTime(8, 0), .end = QTime(8, 30)});
    select_at(at(monday, 8, 10));
    EXPECT_EQ(w.il_playtaskid, 1);
    w.ib_musictask = false;
    engine.wf_player_playlist();
    EXPECT_EQ(w.il_playtaskid, 0);
    w.ib_musictask = true;
    engine.wf_player_playlist();
    EXPECT_EQ(w.il_playtaskid, 1);
    w.ib_work = false;
    engine.wf_player_playlist();
    EXPECT_EQ(w.il_playtaskid, 0);
}

TEST_F(player_test, a_reload_takes_the_tasks_settings_and_titles_the_list) {
    add_song(0, QStringLiteral("甲"), sound(QStringLiteral("a.wav")));
    add_song(0, QStringLiteral("乙"), sound(QStringLiteral("b.wav")));
    // The song with hotflag 1 shares taskid 0 but is not part of the default playlist: the title
    // below counts 2 songs, not 3.
    add_song(0, QStringLiteral("收藏"), sound(QStringLiteral("c.wav")), {}, 100, 1, 1);
    add_task({.id = 1,
              .name = QStringLiteral("早间音乐"),
              .beg = QTime(8, 0),
              .end = QTime(8, 30),
              .playmode = 0,
              .volume = 50});
    add_song(1, QStringLiteral("丙"), sound(QStringLiteral("d.wav")));

    select_at(at(monday, 7, 0));
    EXPECT_EQ(w.il_playtaskid, 0);
    EXPECT_EQ(title(), QStringLiteral("默认播放列表，共 2 首"));
    EXPECT_EQ(w.st_playmode->text(), QStringLiteral("顺序"));
    EXPECT_EQ(w.ii_relativevolume, 100);
    EXPECT_EQ(list()->getitemstring(1, QStringLiteral("musicname")), nstring(QStringLiteral("甲")));

    // The song that plays goes on into the task's list, unmarked there.
    const qint32 playing = list()->getitemnumber(2, QStringLiteral("musicid")).value_or(0);
    // The second song is played before the change of lists, so that at 8:00 there is a playing
    // song the new list does not contain.
    engine.wf_player_play(playing);
    EXPECT_EQ(list()->getitemnumber(2, QStringLiteral("playflag")), nnumber(1));
    select_at(at(monday, 8, 0));
    // Changing the playlist neither stops nor replaces the song. The task's list has one row,
    // another song, and its mark therefore stays 0.
    EXPECT_EQ(w.il_musicid, playing);
    EXPECT_EQ(w.ole_player->url(), env.data_folder() + QStringLiteral("/b.wav"));
    EXPECT_EQ(list()->getitemnumber(1, QStringLiteral("playflag")), nnumber(0));
    EXPECT_EQ(title(), QStringLiteral("歌曲任务[早间音乐]播放列表，共 1 首"));
    EXPECT_EQ(w.st_playmode->text(), QStringLiteral("随机"));
    EXPECT_EQ(w.ii_playmode, 0);
    EXPECT_EQ(w.ii_relativevolume, 50);
    EXPECT_EQ(w.is_playtaskname, QStringLiteral("早间音乐"));

    // The same candidate again loads nothing.
    w.tab_m->tabpage_player->st_playtaskname->setText(QStringLiteral("unchanged"));
    engine.wf_player_playlist();
    EXPECT_EQ(title(), QStringLiteral("unchanged"));
}

// The day list is a copy held since its last retrieve, so a task can still be selected after its
// row has left the table. The lookup of its settings then finds nothing: the name is empty in the
// title, and mode 1 and volume 80 stay as they were.
TEST_F(player_test, a_task_row_gone_from_the_table_keeps_the_previous_mode_and_volume) {
    add_task({.id = 2,
              .name = QStringLiteral("午间"),
              .beg = QTime(12, 0),
              .end = QTime(13, 0),
              .playmode = 0,
              .volume = 40});
    w.ii_playmode = 1;
    w.ii_relativevolume = 80;
    clock.set(at(monday, 12, 10));
    today()->retrieve({monday});
    // Deleted after the day list was fetched, so row 2 is still a candidate at 12:10 while its
    // settings are gone.
    exec(QStringLiteral("delete from bc_t_playtask where taskid = ?"), {2});
    engine.wf_player_playlist();
    EXPECT_EQ(w.il_playtaskid, 2);
    EXPECT_EQ(title(), QStringLiteral("歌曲任务[]播放列表，共 0 首"));
    // The row returns with just a key and a name, and mode and volume are again kept. The %2 in
    // the name has to reach the title literally: putting name and count in with two chained arg()
    // calls would replace it with the count.
    exec(QStringLiteral("insert into bc_t_playtask (taskid, taskname) values (?, ?)"),
         {2, QStringLiteral("午间%2")});
    engine.dw_playlist_ue_retrieve();
    EXPECT_EQ(title(), QStringLiteral("歌曲任务[午间%2]播放列表，共 0 首"));
    EXPECT_EQ(w.ii_playmode, 1);
    EXPECT_EQ(w.ii_relativevolume, 80);
}

// Sets the keys by hand and asks for the marks, without playing anything. Each list follows its
// own key: the playlist il_musicid, the task page il_playtaskid.
TEST_F(player_test, marks_fall_on_the_playing_song_and_the_current_task) {
    const qint32 a = add_song(0, QStringLiteral("甲"), sound(QStringLiteral("a.wav")));
    const qint32 b = add_song(0, QStringLiteral("乙"), sound(QStringLiteral("b.wav")));
    add_task({.id = 1, .name = QStringLiteral("一"), .beg = QTime(8, 0), .end = QTime(8, 30)});
    add_task({.id = 2, .name = QStringLiteral("二"), .beg = QTime(9, 0), .end = QTime(9, 30)});
    // The one retrieve of the task page's list here; later marks are changed in the rows already
    // loaded.
    tasks()->retrieve();
    load_default();
    const auto marks = [](datastore* dw) {
        std::vector<int> m;
        for (long r = 1; r <= dw->rowcount(); ++r)
            m.push_back(int(dw->getitemnumber(r, QStringLiteral("playflag")).value_or(-1)));
        return m;
    };
    EXPECT_EQ(marks(list()), (std::vector<int>{0, 0}));
    EXPECT_EQ(marks(tasks()), (std::vector<int>{0, 0}));

    w.il_musicid = b;
    engine.wf_player_setplayflag();
    EXPECT_EQ(marks(list()), (std::vector<int>{0, 1}));
    EXPECT_EQ(marks(tasks()), (std::vector<int>{0, 0}));

    // Larger than either key, so no row matches: the mark on the second song has to be taken off
    // without a new one being set.
    w.il_musicid = a + b + 100;  // a song of another list
    w.il_playtaskid = 2;
    engine.wf_player_setplayflag();
    EXPECT_EQ(marks(list()), (std::vector<int>{0, 0}));
    EXPECT_EQ(marks(tasks()), (std::vector<int>{0, 1}));
}

// From row 1 the search passes the timed row 2 and finds C in row 3; from row 3 it runs off the
// end and starts again at row 1 with A. Four calls thus give C, A, C, A, and the list's current
// row follows the choice.
TEST_F(player_test, sequential_play_goes_round_the_list_past_timed_songs) {
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav")));
    add_song(0, QStringLiteral("B"), sound(QStringLiteral("b.wav")), QTime(10, 5));
    const qint32 c = add_song(0, QStringLiteral("C"), sound(QStringLiteral("c.wav")));
    load_default();
    w.il_currow = 1;
    std::vector<qint32> chosen;
    for (int i = 0; i < 4; ++i)
        chosen.push_back(engine.wf_player_getnextmusic());
    EXPECT_EQ(chosen, (std::vector<qint32>{c, a, c, a}));
    EXPECT_EQ(list()->getrow(), 1);
    w.il_currow = 3;
    EXPECT_EQ(engine.wf_player_getnextmusic(), a);
    // Row 9 of a three-row list is treated like the end of the list: the search begins again at
    // row 1, and il_currow is back in range.
    w.il_currow = 9;  // beyond a list that got shorter
    EXPECT_EQ(engine.wf_player_getnextmusic(), a);
    EXPECT_EQ(w.il_currow, 1);
}

// The engine keeps an index of timed and untimed rows between song changes. Edits made directly in
// the list, with no reload, must make it build that index anew, or it would choose by rows that
// have moved.
TEST_F(player_test, the_choice_follows_a_list_changed_in_place_between_song_changes) {
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav")));
    const qint32 b = add_song(0, QStringLiteral("B"), sound(QStringLiteral("b.wav")));
    const qint32 c = add_song(0, QStringLiteral("C"), sound(QStringLiteral("c.wav")));
    load_default();
    w.il_currow = 1;
    EXPECT_EQ(engine.wf_player_getnextmusic(), b);
    // B given a play time, then A's row gone from the list: neither is chosen any more.
    list()->setitem(2, QStringLiteral("playtime"), QDateTime(QDate(1900, 1, 1), QTime(10, 5)));
    // From row 1 the next untimed song is now C in row 3, since B has a play time.
    w.il_currow = 1;
    EXPECT_EQ(engine.wf_player_getnextmusic(), c);
    // C moves up to row 2 while il_currow still says 3, past the end of the two remaining rows.
    // The search starts at the top, passes the timed B and finds C again.
    list()->deleterow(1);
    EXPECT_EQ(engine.wf_player_getnextmusic(), c);
    EXPECT_FALSE(engine.wf_player_checktime(c));
    EXPECT_TRUE(engine.wf_player_checktime(b));
    EXPECT_FALSE(engine.wf_player_checktime(a)) << "no longer listed";
    // The play mark moves with the song, whatever the list's changes.
    w.il_musicid = c;
    engine.wf_player_setplayflag();
    EXPECT_EQ(list()->getitemnumber(2, QStringLiteral("playflag")), nnumber(1));
    EXPECT_EQ(list()->getitemnumber(1, QStringLiteral("playflag")), nnumber(0));
}

// The draw counts untimed songs, not rows: rows 1, 3 and 4 are numbers 1, 2 and 3. The draws 3, 1,
// 2, 2 therefore give D, A, C, C; the same song twice in a row is allowed.
TEST_F(player_test, random_play_draws_among_the_untimed_songs_only) {
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav")));
    add_song(0, QStringLiteral("B"), sound(QStringLiteral("b.wav")), QTime(10, 5));
    const qint32 c = add_song(0, QStringLiteral("C"), sound(QStringLiteral("c.wav")));
    const qint32 d = add_song(0, QStringLiteral("D"), sound(QStringLiteral("d.wav")));
    load_default();
    // Set after the load, because a load takes the mode from the task's own row when it has one.
    w.ii_playmode = 0;
    w.il_currow = 2;
    draws = {3, 1, 2, 2};
    std::vector<qint32> chosen;
    for (int i = 0; i < 4; ++i)
        chosen.push_back(engine.wf_player_getnextmusic());
    EXPECT_EQ(chosen, (std::vector<qint32>{d, a, c, c}));
    // Random play leaves il_currow, the place of sequential play, untouched, though the list's own
    // current row moves to the song chosen.
    EXPECT_EQ(w.il_currow, 2);
    EXPECT_EQ(list()->getrow(), 3);  // the list shows the last choice

    // The engine's own generator, seeded once.
    bc_n_player seeded(w);
    seeded.dw_playlist_ue_retrieve();
    QSet<qint32> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(seeded.wf_player_getnextmusic());
    EXPECT_EQ(seen, (QSet<qint32>{a, c, d}));
}

// With one untimed song in row 2 the draw is from 1 to 1, and its result must be turned into row
// 2, not row 1, which holds the timed song. The repeat of the same song must not end in a search
// for another one.
TEST_F(player_test, random_play_of_one_untimed_song_always_chooses_it) {
    add_song(0, QStringLiteral("T"), sound(QStringLiteral("t.wav")), QTime(6, 0));
    const qint32 only = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav")));
    load_default();
    w.ii_playmode = 0;
    draws = {1, 1, 1};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine.wf_player_getnextmusic(), only);
}

// A timed song interrupts whatever plays, once in its minute. The started songs are remembered
// apart from the list, so neither a stop nor a reload at 10:05:02 brings it back; with the player
// idle the poll takes A instead.
TEST_F(player_test, a_timed_song_starts_once_in_its_minute_over_a_playing_song_and_again_next_day) {
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav"), 30));
    const qint32 t = add_song(0, QStringLiteral("T"), sound(QStringLiteral("t.wav"), 30), QTime(10, 5));
    load_default();
    clock.set(at(monday, 10, 4, 58));
    EXPECT_EQ(poll(), a);
    clock.set(at(monday, 10, 5, 0));
    EXPECT_EQ(poll(), t);  // over the playing song
    EXPECT_EQ(w.il_musicid, t);

    // Stopped within its minute, even after the list is reloaded, it does not start again.
    engine.wf_player_stop();
    clock.set(at(monday, 10, 5, 2));
    engine.dw_playlist_ue_retrieve();
    EXPECT_EQ(poll(), a);
    engine.wf_player_stop();
    clock.set(at(monday, 10, 5, 58));
    EXPECT_EQ(poll(), a);

    // No poll happens between 10:05:58 on Monday and 10:05:01 on Tuesday, so the engine has to
    // tell the two minutes apart by their date. Remembering just the time of day would leave the
    // song out here.
    clock.set(at(monday.addDays(1), 10, 5, 1));
    EXPECT_EQ(poll(), t);
}

// Each poll starts one timed song: T1, then T2 over it two seconds later in real use. The third
// finds both started and T2 playing, so it leaves the player alone.
TEST_F(player_test, timed_songs_of_one_minute_start_top_down_and_never_over_themselves) {
    const qint32 t1 = add_song(0, QStringLiteral("T1"), sound(QStringLiteral("t1.wav"), 30), QTime(10, 5));
    const qint32 t2 = add_song(0, QStringLiteral("T2"), sound(QStringLiteral("t2.wav"), 30), QTime(10, 5));
    add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav"), 30));
    load_default();
    clock.set(at(monday, 10, 5));
    EXPECT_EQ(poll(), t1);
    EXPECT_EQ(poll(), t2);
    EXPECT_EQ(poll(), 0);

    // Current when its minute comes (started by hand), it is not started again.
    clock.set(at(monday.addDays(1), 10, 4));
    // T1 is already the current song when its minute comes, so the poll passes over it and starts
    // T2. After T1 is played by hand again, the next poll changes nothing.
    engine.wf_player_play(t1);
    clock.set(at(monday.addDays(1), 10, 5));
    EXPECT_EQ(poll(), t2);
    engine.wf_player_play(t1);
    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(w.il_musicid, t1);
}

// With no untimed song there is nothing to fill the time before 10:05, and the status line says so
// in red (255). At 10:05:30 the song still starts: any second of its minute will do.
TEST_F(player_test, a_list_of_timed_songs_only_starts_nothing_between_their_minutes) {
    const qint32 t = add_song(0, QStringLiteral("T"), sound(QStringLiteral("t.wav")), QTime(10, 5));
    load_default();
    clock.set(at(monday, 9, 0));
    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(w.st_player_status->text(), QStringLiteral("歌曲全部设置为定时播放"));
    EXPECT_EQ(status_colour(), pb_color(255));
    // Key 0 asks whether the list has no untimed song left; a real key asks about that song. A key
    // that is not in the list gives false.
    EXPECT_TRUE(engine.wf_player_checktime(0));
    EXPECT_TRUE(engine.wf_player_checktime(t));
    EXPECT_FALSE(engine.wf_player_checktime(t + 1));
    clock.set(at(monday, 10, 5, 30));
    EXPECT_EQ(poll(), t);
}

// Looking for a song in an empty list also clears the current key and name, so no old title
// remains. For key 0 an empty list counts as having no untimed song, hence true.
TEST_F(player_test, an_empty_list_chooses_nothing_and_forgets_the_current_song) {
    load_default();
    w.il_musicid = 5;
    w.is_musicname = QStringLiteral("旧歌");
    EXPECT_EQ(engine.wf_player_getnextmusic(), 0);
    EXPECT_EQ(w.il_musicid, 0);
    EXPECT_EQ(w.is_musicname, QString());
    EXPECT_TRUE(engine.wf_player_checktime(0));
    EXPECT_FALSE(engine.wf_player_checktime(5));
}

// All four cases are tried at 10:05 with a timed and an untimed song waiting, so neither way of
// starting a song may get through. The poll holds back silently, whereas a play call by hand shows
// a message box.
TEST_F(player_test, the_poll_gives_way_to_bells_silencing_broadcasts_and_non_working_time) {
    const qint32 t = add_song(0, QStringLiteral("T"), sound(QStringLiteral("t.wav"), 30), QTime(10, 5));
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav"), 30));
    load_default();
    clock.set(at(monday, 10, 5));
    const struct {
        const char* what;
        bool work, ling, broadcast;
        qint32 bmid;
    } held[] = {
        {"outside the working period", false, false, false, 0},
        {"a bell rings", true, true, false, 0},
        {"a broadcast pauses the song", true, false, true, 0},
        {"a broadcast plays its own music", true, false, true, 2},
    };
    for (const auto& h : held) {
        w.ib_work = h.work;
        w.ib_ling = h.ling;
        w.ib_broadcast = h.broadcast;
        w.il_bmid = h.bmid;
        EXPECT_EQ(poll(), 0) << h.what;
    }
    EXPECT_TRUE(boxes.calls.empty());
    // A timed song whose minute passed while held back is not played later.
    clock.set(at(monday, 10, 6));
    // ib_broadcast is still true from the last case; what changes is il_bmid. With 1 the poll
    // works on as usual, with 0 or 2 it waits.
    w.il_bmid = 1;  // the broadcast keeps the song playing
    // At 10:06 the timed song's minute is over, so the poll takes the untimed A.
    EXPECT_EQ(poll(), a);
    EXPECT_NE(w.il_musicid, t);
}

// The second poll comes while the song is still being opened, the third while it is paused. Both
// states count as busy, so the poll may not go on to B in either.
TEST_F(player_test, a_busy_or_paused_player_gets_no_next_song) {
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav"), 30));
    add_song(0, QStringLiteral("B"), sound(QStringLiteral("b.wav"), 30));
    load_default();
    EXPECT_EQ(poll(), a);
    EXPECT_EQ(poll(), 0);
    // Waiting here runs the event loop, without which the player would not get from connecting to
    // playing and there would be nothing to pause.
    QTRY_COMPARE_WITH_TIMEOUT(w.ole_player->playstate(), int(media_player::playing), 10000);
    w.ole_player->controls.pause();
    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(w.il_musicid, a);
    EXPECT_EQ(w.ole_player->playstate(), int(media_player::paused));
}

// The volume is song × relative / 100 with the fraction dropped: 55 × 75 / 100 = 41.25 gives 41.
// In the last case the player is set to the background volume 30, while ii_musicvolume still holds
// the song's own 80 × 50 / 100 = 40.
TEST_F(player_test, a_song_plays_at_its_volume_times_the_relative_volume) {
    const struct {
        int song, relative, bmid, expected_setting, expected_own;
    } cases[] = {
        {80, 50, 0, 40, 40}, {100, 100, 0, 100, 100}, {60, 0, 0, 0, 0},
        {55, 75, 0, 41, 41}, {80, 50, 1, 30, 40},  // under a broadcast that keeps the song: the
                                                   // background-music volume
    };
    const QString file = sound(QStringLiteral("a.wav"));
    for (const auto& c : cases) {
        const qint32 id = add_song(0, QStringLiteral("A"), file, {}, c.song, 3);
        w.ii_relativevolume = c.relative;
        w.il_bmid = c.bmid;
        w.ii_bmvolume = 30;
        engine.wf_player_play(id);
        EXPECT_EQ(w.ole_player->settings.volume(), c.expected_setting) << c.song << " " << c.relative;
        EXPECT_EQ(w.ii_musicvolume, c.expected_own);
        EXPECT_EQ(w.ole_player->settings.playcount(), 3);
        EXPECT_EQ(w.il_musicid, id);
    }
}

// The file's volume 100 reaches the player as given, although the relative volume is 50 and
// il_bmid is 1. Blanks at the end of the path are cut for the player, while is_musicpath keeps the
// text as it was passed.
TEST_F(player_test, a_given_file_plays_at_its_own_volume_and_takes_the_mark_off_the_playlist_song) {
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav")));
    load_default();
    w.ii_relativevolume = 50;
    engine.wf_player_play(a);
    ASSERT_EQ(list()->getitemnumber(1, QStringLiteral("playflag")), nnumber(1));
    const QString sample = sound(QStringLiteral("sample.wav"));
    w.il_bmid = 1;
    engine.wf_player_play(QStringLiteral("试听"), sample + QStringLiteral("  "), 100, 2);
    EXPECT_EQ(w.ole_player->url(), sample);
    EXPECT_EQ(w.ole_player->settings.volume(), 100);
    EXPECT_EQ(w.ole_player->settings.playcount(), 2);
    EXPECT_EQ(w.il_musicid, 0) << "no playlist song plays";
    EXPECT_EQ(w.ii_musicvolume, 50);
    EXPECT_EQ(w.is_musicname, QStringLiteral("试听"));
    EXPECT_EQ(w.is_musicpath, sample + QStringLiteral("  "));
    EXPECT_EQ(list()->getitemnumber(1, QStringLiteral("playflag")), nnumber(0));
}

// Both play functions check this before anything else changes: the key stays 0 and the url empty.
// When both reasons hold, as in the third case, the working period is the one named.
TEST_F(player_test, playing_by_hand_is_refused_outside_working_time_and_while_a_bell_rings) {
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav")));
    const struct {
        bool work, ling;
        const char* text;
    } cases[] = {
        {false, false, "系统处于非工作时段，不可播放歌曲！"},
        {true, true, "系统处于打铃状态，不可播放歌曲！"},
        {false, true, "系统处于非工作时段，不可播放歌曲！"},
    };
    for (const auto& c : cases) {
        w.ib_work = c.work;
        w.ib_ling = c.ling;
        for (int overload = 0; overload < 2; ++overload) {
            // Emptied for each call, so that the count of 1 below stands for this call's box
            // alone.
            boxes.calls.clear();
            if (overload == 0)
                engine.wf_player_play(a);
            else
                engine.wf_player_play(QStringLiteral("A"), sound(QStringLiteral("b.wav")), 100, 1);
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().title, gs_sysname);
            EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.text));
            EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
            EXPECT_EQ(w.il_musicid, 0);
            EXPECT_EQ(w.ole_player->url(), QString());
        }
    }
}

// Covers a deleted file, a path of blanks and a key without a row. In each case the timer must
// still be running afterwards, since the next poll is what moves the player on to another song.
TEST_F(player_test, a_song_without_a_file_is_skipped_and_the_poll_goes_on) {
    const QString gone = sound(QStringLiteral("gone.wav"));
    const qint32 missing = add_song(0, QStringLiteral("没了"), gone);
    QFile::remove(gone);
    const qint32 blank = add_song(0, QStringLiteral("空"), QStringLiteral("   "));
    const qint32 padded =
        add_song(0, QStringLiteral("有"), sound(QStringLiteral("a.wav")) + QStringLiteral("  "));
    // Creates the timer object that calls ue_player on the window every 2 s. The loop below relies
    // on it to see whether the poll still runs.
    engine.ue_init_player();
    ASSERT_NE(w.iuo_player, nullptr);
    EXPECT_EQ(w.iuo_player->ipo_object, &w);
    EXPECT_EQ(w.iuo_player->is_timer, QStringLiteral("ue_player"));
    EXPECT_DOUBLE_EQ(w.iuo_player->Interval(), 2);
    for (const qint32 id : {missing, blank, qint32(9999)}) {
        engine.wf_player_play(id);
        EXPECT_EQ(w.il_musicid, 0) << id;
        EXPECT_EQ(w.ole_player->url(), QString());
        EXPECT_TRUE(w.iuo_player->Running());
    }
    engine.wf_player_play(padded);
    EXPECT_EQ(w.il_musicid, padded);
    // Played by key, the song's path is stored without its trailing blanks, unlike the path given
    // to the other overload.
    EXPECT_EQ(w.is_musicpath, env.data_folder() + QStringLiteral("/a.wav"));
    EXPECT_EQ(w.ole_player->url(), w.is_musicpath);
    EXPECT_TRUE(w.iuo_player->Running());
}

// Opening a pipe for reading normally blocks until somebody writes to it, so the kind of file has
// to be checked before the player gets the path. The second half covers songs that pass this check
// but do not get going.
TEST_F(player_test, only_regular_files_play_and_a_song_not_started_within_10_s_is_a_broken_one) {
    const QString pipe = env.data_folder() + QStringLiteral("/pipe.mp3");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const qint32 fifo = add_song(0, QStringLiteral("管道"), pipe);
    engine.wf_player_play(fifo);
    EXPECT_EQ(w.il_musicid, 0);
    EXPECT_EQ(w.ole_player->url(), QString()) << "a pipe is never opened";
    engine.wf_player_play(QStringLiteral("管道"), env.data_folder(), 100, 1);
    EXPECT_EQ(w.ole_player->url(), QString()) << "nor a folder";
    EXPECT_EQ(logged.size(), 2u) << "each skip is logged";
    logged.clear();
    // Removes the pipe's row before the load, which leaves the list with the two songs needed for
    // the time limit.
    exec(QStringLiteral("delete from bc_t_playlist where musicid = ?"), {fifo});

    const qint32 slow = add_song(0, QStringLiteral("慢歌"), sound(QStringLiteral("slow.wav"), 5));
    const qint32 next = add_song(0, QStringLiteral("下一首"), sound(QStringLiteral("next.wav"), 5));
    load_default();
    // No event is let through: the song stays at "connecting", as one on a hung folder does.
    EXPECT_EQ(poll(), slow);
    ASSERT_EQ(w.ole_player->playstate(), int(media_player::transitioning));
    // The limit is reached at exactly 10 s: after 9 s the poll still waits, one second more and
    // the song is logged as broken and the next one started in the same poll.
    clock.advance(9);
    EXPECT_EQ(poll(), 0) << "still within its 10 s";
    clock.advance(1);
    EXPECT_EQ(poll(), next);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].point, QStringLiteral("错误歌曲[慢歌]"));
    // One that began to play is never cut for being slow to start.
    QTRY_COMPARE_WITH_TIMEOUT(w.ole_player->playstate(), int(media_player::playing), 10000);
    // The time since the start is now far above 10 s, but the song has reached the playing state
    // once, so the limit no longer applies to it.
    clock.advance(60);
    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(logged.size(), 1u);
}

// The seven songs fail at different checks: no file, no path, not a regular file (folder, pipe,
// and a link to a device that can be read without end), and a regular file whose content is no
// sound. The reason text tells them apart.
TEST_F(player_test, every_song_that_is_no_file_to_play_is_skipped_and_logged_once) {
    const QString folder = env.data_folder() + QLatin1Char('/');
    const QString gone = folder + QStringLiteral("没了.mp3");
    const QString dir = folder + QStringLiteral("文件夹.mp3");
    ASSERT_TRUE(QDir().mkdir(dir));
    const QString pipe = folder + QStringLiteral("管道.mp3");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = folder + QStringLiteral("设备.mp3");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString junk = folder + QStringLiteral("乱码.mp3");
    const QString sparse = folder + QStringLiteral("空洞.mp3");
    {
        // The block closes both files, which writes their content out before the engine looks at
        // them.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        QFile g(sparse);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        // 2 << 30 is 2147483648 bytes that read as zeros. On a file system with sparse files they
        // take up hardly any space.
        ASSERT_TRUE(g.resize(qint64(2) << 30)) << "2 GB of nothing";
    }
    const struct {
        QString name, path, reason;
    } cases[] = {
        {QStringLiteral("没了"), gone, QStringLiteral("歌曲文件不存在")},
        {QStringLiteral("空"), QStringLiteral("   "), QStringLiteral("未设置歌曲文件")},
        {QStringLiteral("文件夹"), dir, QStringLiteral("歌曲位置不是文件")},
        {QStringLiteral("管道"), pipe, QStringLiteral("歌曲位置不是文件")},
        {QStringLiteral("设备"), device, QStringLiteral("歌曲位置不是文件")},
        {QStringLiteral("乱码"), junk, QStringLiteral("文件不是可播放的歌曲")},
        {QStringLiteral("空洞"), sparse, QStringLiteral("文件不是可播放的歌曲")},
    };
    std::vector<qint32> ids;
    for (const auto& c : cases)
        ids.push_back(add_song(0, c.name, c.path));
    load_default();
    engine.ue_init_player();
    // Two rounds of the list: each song is skipped, never given to the player, and logged the first time.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < ids.size(); ++i) {
            // Calling the play function directly fixes the order of the songs, so logged[i]
            // belongs to cases[i]. Two rounds make 14 skips but 7 records.
            engine.wf_player_play(ids[i]);
            EXPECT_EQ(w.il_musicid, 0) << i;
            EXPECT_EQ(w.ole_player->url(), QString()) << i;
            EXPECT_TRUE(w.iuo_player->Running()) << "the next poll chooses again";
        }
        ASSERT_EQ(logged.size(), ids.size()) << round;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const QString point = QStringLiteral("错误歌曲[%1]").arg(cases[i].name);
        EXPECT_EQ(logged[i].point, point);
        EXPECT_EQ(logged[i].text, cases[i].reason) << i;
        // The path appears trimmed, so the song with the blank path is logged with an empty 位置[]
        // and can be found by its key. For the same reason it cannot be remembered by path and
        // goes by its key.
        EXPECT_EQ(logged[i].script, QStringLiteral("%1,位置[%2],编号[%3]")
                                        .arg(point, cases[i].path.trimmed(), QString::number(ids[i])));
        EXPECT_EQ(logged[i].event, QStringLiteral("wf_player_play"));
    }

    // A file given by hand is logged under its own point, once as well.
    logged.clear();
    // The same folder twice leaves one record, as with the list's songs. There is no key to
    // report, so the script text has name and path alone.
    for (int i = 0; i < 2; ++i)
        engine.wf_player_play(QStringLiteral("试听"), env.data_folder(), 100, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].point, QStringLiteral("歌曲播放失败，可能由于歌曲错误导致"));
    EXPECT_EQ(logged[0].text, QStringLiteral("歌曲位置不是文件"));
    EXPECT_EQ(logged[0].script, QStringLiteral("错误歌曲[试听],位置[%1]").arg(env.data_folder()));
    EXPECT_EQ(w.ole_player->url(), QString());

    // A key without a row is no song and leaves no record.
    logged.clear();
    engine.wf_player_play(9999);
    EXPECT_TRUE(logged.empty());
}

// The second selection finds the same candidate 0 as the first, which normally loads nothing. The
// remembered failure has to make it load all the same, or the list would stay empty until another
// task began.
TEST_F(player_test, a_playlist_that_failed_to_load_is_loaded_at_the_next_selection) {
    add_song(0, QStringLiteral("歌"), sound(QStringLiteral("a.wav")));
    exec(QStringLiteral("alter table bc_t_playlist rename to bc_t_playlist_away"), {});
    // Differs from the coming candidate 0, so that the first selection does try to load.
    w.il_playtaskid = -1;
    {
        const unattended_scope tick;
        select_at(at(monday, 9, 0));
    }
    EXPECT_EQ(list()->rowcount(), 0);
    exec(QStringLiteral("alter table bc_t_playlist_away rename to bc_t_playlist"), {});
    select_at(at(monday, 9, 0, 1));
    EXPECT_EQ(list()->rowcount(), 1);
}

// The second round stops a player that is already stopped and has to leave the same state behind.
TEST_F(player_test, stop_forgets_the_current_song_and_keeps_the_url) {
    const qint32 a = add_song(0, QStringLiteral("A"), sound(QStringLiteral("a.wav"), 30));
    engine.wf_player_play(a);
    const QString url = w.ole_player->url();
    for (int i = 0; i < 2; ++i) {
        engine.wf_player_stop();
        EXPECT_EQ(w.il_musicid, 0);
        EXPECT_EQ(w.is_musicname, QString());
        EXPECT_EQ(w.ole_player->url(), url);
        EXPECT_EQ(w.ole_player->playstate(), int(media_player::stopped));
    }
}

// The signal is emitted by the test itself, so every state can be tried without a sound playing.
// 8, 0 and 11 have no text of their own and show the welcome line, like 1. The colours are red +
// 256 × green + 65536 × blue: 255 is red, 65280 green, 16711680 blue.
TEST_F(player_test, each_play_state_shows_its_text_and_colour) {
    w.is_musicname = QStringLiteral("月光");
    const QString welcome = QStringLiteral("欢迎使用") + gs_sysname;
    const struct {
        int state;
        QString text;
        long colour;
    } cases[] = {
        {1, welcome, 16711680},
        {2, QStringLiteral("暂停:月光"), 255},
        {3, QStringLiteral("播放:月光"), 65280},
        {6, QStringLiteral("缓冲:月光"), 65280},
        {9, QStringLiteral("连接:月光"), 65280},
        {10, QStringLiteral("准备就绪"), 65280},
        {8, welcome, 16711680},
        {0, welcome, 16711680},
        {11, welcome, 16711680},
    };
    for (const auto& c : cases) {
        emit w.ole_player->playstatechange(c.state);
        EXPECT_EQ(w.st_player_status->text(), c.text) << c.state;
        EXPECT_EQ(status_colour(), pb_color(c.colour)) << c.state;
    }
    w.is_musicname.clear();
    emit w.ole_player->playstatechange(3);
    EXPECT_EQ(w.st_player_status->text(), QStringLiteral("播放:"));
}

// Upper and lower case are equal, but blanks are not trimmed: " red" and "Blue " are as unknown as
// "YELLOW". An unknown name leaves the text unchanged too, not just the colour.
TEST_F(player_test, the_status_line_takes_three_colour_names_in_any_case_and_nothing_else) {
    engine.wf_player_setstatus(QStringLiteral("一"), QStringLiteral("green"));
    EXPECT_EQ(w.st_player_status->text(), QStringLiteral("一"));
    EXPECT_EQ(status_colour(), pb_color(65280));
    for (const char* name : {"", " red", "YELLOW", "Blue "}) {
        engine.wf_player_setstatus(QStringLiteral("二"), QString::fromLatin1(name));
        EXPECT_EQ(w.st_player_status->text(), QStringLiteral("一")) << name;
        EXPECT_EQ(status_colour(), pb_color(65280)) << name;
    }
    engine.wf_player_setstatus(QStringLiteral("三"), QStringLiteral("bLuE"));
    EXPECT_EQ(status_colour(), pb_color(16711680));
}

// The failure arrives later as an event, which clears the current song. Writing the record and
// choosing the next song are left to the following poll, which is why `logged` is still empty
// after the wait.
TEST_F(player_test, a_broken_file_is_logged_once_and_the_poll_moves_on) {
    // A WAV file's header over no sound: the player takes it and fails on it.
    const QString broken = env.data_folder() + QStringLiteral("/broken.mp3");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length 12 is given because the header contains zero bytes, at which a plain C string
        // would end. The size field reads 0x1004 = 4100, that is 4 for WAVE and 4096 for the
        // filling. It looks like a WAV file but holds no sound.
        f.write(QByteArray("RIFF\x04\x10\x00\x00WAVE", 12) + QByteArray(4096, 'x'));
    }
    const qint32 bad = add_song(0, QStringLiteral("坏歌"), broken);
    const qint32 good = add_song(0, QStringLiteral("好歌"), sound(QStringLiteral("good.wav"), 30));
    load_default();
    // True once the player's error has been handled: key cleared and player stopped. The wait runs
    // the event loop for up to 10 s.
    const auto fails = [&] {
        return QTest::qWaitFor(
            [&] { return w.il_musicid == 0 && w.ole_player->playstate() == media_player::stopped; }, 10000);
    };

    EXPECT_EQ(poll(), bad);
    ASSERT_TRUE(fails());
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(poll(), good);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].point, QStringLiteral("错误歌曲[坏歌]"));
    EXPECT_EQ(logged[0].number, 10u);
    EXPECT_EQ(logged[0].text, QStringLiteral("Error "));
    EXPECT_EQ(logged[0].script, QStringLiteral("错误歌曲[坏歌],位置[%1]").arg(broken));
    EXPECT_EQ(logged[0].event, QStringLiteral("wf_player_getnextmusic"));
    EXPECT_EQ(logged[0].line, 34u);
    QTRY_COMPARE_WITH_TIMEOUT(w.st_player_status->text(), QStringLiteral("播放:好歌"), 10000);

    // Failing again at every turn, it is not logged again.
    engine.wf_player_stop();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(poll(), bad);
        ASSERT_TRUE(fails());
        EXPECT_EQ(poll(), good);
        engine.wf_player_stop();
    }
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(w.st_player_status->text(), QStringLiteral("欢迎使用") + gs_sysname);
}

// A long playlist loads in steps (one of every 256 rows here), the timers running between them as the
// clock and the poll do.
class long_playlist_test : public player_test {
  protected:
    void SetUp() override {
        // The base fixture must run first: sound() needs its data folder and add_songs() its
        // tables.
        player_test::SetUp();
        file = sound(QStringLiteral("long.wav"));
        add_songs(0, 3000);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (during)
                during();
        });
        timer.start(0);
    }
    // The step length is a setting of the datastore class, shared by all its lists, so the old
    // value goes back for the tests that follow.
    void TearDown() override {
        timer.stop();
        datastore::set_load_step_ms(step_was);
    }
    void add_songs(qint32 taskid, int count) {
        // One statement creates all the rows: n counts from 1 to count, and each i becomes a song
        // with musicorder i. So row r of a freshly loaded list is song r. The count comes first
        // among the values because its placeholder comes first in the text.
        exec(QStringLiteral("insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtimes, "
                            "playvolume, hotflag) with recursive n(i) as (select 1 union all select i + 1 "
                            "from n where i < ?) select ?, 'song ' || i, i, ?, 1, 100, 0 from n"),
             {count, taskid, file});
    }
    qint32 id_at(long row) {
        return qint32(list()->getitemnumber(row, QStringLiteral("musicid")).value_or(0));
    }

    // The setter returns the value it replaces. As a member initializer it runs before SetUp, so
    // every load in these tests goes in steps.
    const qint64 step_was = datastore::set_load_step_ms(0);
    QString file;
    QTimer timer;
    std::function<void()> during;
};

// A choice from a half-loaded list would show in the result: row 2001 or a draw of 3000 exists
// only once more rows have come in. Polls during the load therefore have to return 0, and the
// first one after it has to find the expected row.
TEST_F(long_playlist_test, the_poll_during_the_load_starts_nothing_and_then_chooses_from_the_whole_list) {
    const struct {
        const char* name;
        int playmode;
        long currow;  // the row sequential play goes on after
        long draw;
        long chosen;
    } cases[] = {
        {"in order, after row 2000", 1, 2000, 1, 2001},
        {"at random, the last row drawn", 0, 0, 3000, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is changed in the default playlist's own row, since the load would overwrite a
        // value set in the window.
        exec(QStringLiteral("update bc_t_playtask set playmode = ? where taskid = 0"), {c.playmode});
        // The song started at the end of the case before may still be playing, and a busy player
        // would make the last poll return 0.
        engine.wf_player_stop();
        w.il_currow = c.currow;
        draws = {c.draw};
        std::vector<long> seen;
        std::vector<qint32> started;
        during = [&] {
            seen.push_back(list()->rowcount());
            started.push_back(poll());
        };
        load_default();
        during = nullptr;
        // A count strictly between 0 and 3000 proves that the ticks really fell inside the load;
        // otherwise the check on `started` would say nothing.
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](long n) { return n > 0 && n < 3000; }))
            << "the poll ran while the songs came in";
        EXPECT_EQ(std::count(started.begin(), started.end(), 0), qint64(started.size()))
            << "no song started from half a list";
        EXPECT_EQ(title(), QStringLiteral("默认播放列表，共 3000 首"));
        EXPECT_EQ(poll(), id_at(c.chosen));
    }
}

// The selection is called again from within the load it started itself. The load under way must
// not mix with the new one: the task's songs are loaded afterwards, and select_at returns when
// that is done, so no further events are needed before the checks.
TEST_F(long_playlist_test, a_task_beginning_during_the_load_ends_with_its_own_list_loaded_in_steps_too) {
    add_task({.id = 5, .name = QStringLiteral("午间音乐"), .beg = QTime(12, 0), .end = QTime(13, 0)});
    add_songs(5, 1000);
    // As the clock's tick in the first step: the task's minute has come.
    std::vector<long> task_rows_seen;
    during = [&] {
        // True for the first tick alone, because the clock then stands at 12:00. The day list
        // fetched at 11:59:59 already contains the task.
        if (runtime_clock::time_now() < QTime(12, 0)) {
            clock.set(at(monday, 12, 0));
            engine.wf_player_playlist();
            return;
        }
        // Looks at the first row's task, so that rows of the default playlist still in the list
        // are not counted as the task's.
        if (list()->rowcount() > 0 && list()->getitemnumber(1, QStringLiteral("taskid")) == nnumber(5))
            task_rows_seen.push_back(list()->rowcount());
    };
    select_at(at(monday, 11, 59, 59));
    during = nullptr;
    EXPECT_EQ(w.il_playtaskid, 5);
    EXPECT_EQ(list()->rowcount(), 1000);
    EXPECT_EQ(title(), QStringLiteral("歌曲任务[午间音乐]播放列表，共 1000 首"));
    // The count of 1000 alone would not show a stray row of the first list, so each row's task is
    // checked.
    for (long r = 1; r <= list()->rowcount(); ++r)
        ASSERT_EQ(list()->getitemnumber(r, QStringLiteral("taskid")), nnumber(5)) << r;
    EXPECT_TRUE(std::any_of(task_rows_seen.begin(), task_rows_seen.end(), [](long n) { return n < 1000; }))
        << "the task's list loaded in steps as well";
}

// The failure is still remembered while the repeated load runs, and each tick asks for a
// selection. Were the load started again at each of them, the row count would fall back, and
// `seen` would no longer be in ascending order.
TEST_F(long_playlist_test, a_list_that_failed_loads_once_again_with_the_clock_ticking_through_its_steps) {
    exec(QStringLiteral("alter table bc_t_playlist rename to bc_t_playlist_away"), {});
    {
        const unattended_scope tick;
        select_at(at(monday, 9, 0));
    }
    exec(QStringLiteral("alter table bc_t_playlist_away rename to bc_t_playlist"), {});
    std::vector<long> seen;
    // The clock's ticks from the middle of the load on.
    during = [&] {
        seen.push_back(list()->rowcount());
        // Ticks begin to ask once 1024 of the 3000 rows are in, when a restart would be plain to
        // see. The bound of 200 keeps the test from running on without end if every tick did
        // restart the load.
        if (seen.back() >= 1024 && seen.size() < 200)
            engine.wf_player_playlist();
    };
    select_at(at(monday, 9, 0, 1));
    during = nullptr;
    EXPECT_EQ(list()->rowcount(), 3000);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()))
        << "the load went on through the ticks, not started again";
}

// Here the steps belong to a list the engine knows nothing of. The task becomes current in one of
// them, but its own load has to wait until that retrieve has ended, and runs when events are
// processed next.
TEST_F(long_playlist_test, a_task_beginning_while_another_list_loads_in_steps_loads_its_list_after_it) {
    add_task({.id = 5, .name = QStringLiteral("午间音乐"), .beg = QTime(12, 0), .end = QTime(13, 0)});
    add_songs(5, 1000);
    select_at(at(monday, 11, 59, 59));
    ASSERT_EQ(list()->rowcount(), 3000);
    datastore other(playlist_lines(QStringLiteral("other")));
    other.settransobject(sqlca());
    std::vector<long> task_rows_seen;
    std::vector<qint32> started;
    during = [&] {
        if (runtime_clock::time_now() < QTime(12, 0)) {
            clock.set(at(monday, 12, 0));
            engine.wf_player_playlist();
        }
        if (list()->rowcount() > 0 && list()->getitemnumber(1, QStringLiteral("taskid")) == nnumber(5))
            task_rows_seen.push_back(list()->rowcount());
        // Until the task's songs are in, the playlist still holds the 3000 songs of the list
        // before. The polls in between must not start any of them.
        started.push_back(poll());
    };
    EXPECT_EQ(other.retrieve({0}), 3000);
    EXPECT_TRUE(task_rows_seen.empty()) << "the task's list did not load whole in the other list's step";
    // Lets the waiting load run; it goes through its own steps within this call, with the ticks
    // recording the growing row count.
    QCoreApplication::processEvents();
    during = nullptr;
    EXPECT_EQ(w.il_playtaskid, 5);
    EXPECT_EQ(list()->rowcount(), 1000);
    EXPECT_EQ(title(), QStringLiteral("歌曲任务[午间音乐]播放列表，共 1000 首"));
    EXPECT_TRUE(std::any_of(task_rows_seen.begin(), task_rows_seen.end(), [](long n) { return n < 1000; }))
        << "it loaded in steps of its own";
    EXPECT_EQ(std::count(started.begin(), started.end(), 0), qint64(started.size()))
        << "no song started from the list of the task that had ended";
}

}  // namespace
