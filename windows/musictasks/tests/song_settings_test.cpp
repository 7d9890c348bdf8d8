// The song-settings dialogs: what they show, the checks of count, volume, time and file, the answer of
// a task's song line, the one-row saves of a playlist line and a favourite, and the fixed-time rule.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_parm.h"
#include "platform/sql/transaction.h"
#include "windows/musictasks/bc_w_player_editmusic.h"
#include "windows/musictasks/bc_w_view_hotmusic.h"
#include "windows/musictasks/bc_w_view_playlist.h"
#include "windows/musictasks/song_settings.h"
#include "windows/musictasks/tests/musictasks_fixture.h"

namespace {

class song_settings_test : public musictasks_fixture {
  protected:
    // A stored line's columns as text.
    QStringList line(qint32 id) {
        QSqlQuery q(sqlca().database());
        q.prepare(
            QStringLiteral("select musicname, playtime, playtimes, playvolume, musicpath, taskid, "
                           "musicorder, hotflag from bc_t_playlist where musicid = ?"));
        q.addBindValue(id);
        QStringList v;
        // Column 1 is the playtime, read as a time with seconds; a null gives an empty text. The
        // other seven are read as plain text, in the order of the select.
        if (q.exec() && q.next())
            for (int i = 0; i < 8; ++i)
                v << (i == 1 ? sql_datetime(q.value(i)).toString(QStringLiteral("hh:mm:ss"))
                             : sql_text(q.value(i)));
        return v;
    }
};

// Entries typed into a dialog; an empty optional leaves the field as opened.
struct entries {
    // An optional holding an empty text is different from an empty optional: it clears the field,
    // which is how the "count empty" case is typed.
    std::optional<QString> time, times, volume;
};

template <typename W>
void type(W& w, const entries& e) {
    // Drops the time step at compile time for a dialog that has no em_time, so one helper can
    // serve dialogs with and without it.
    if constexpr (requires { w.em_time; })
        if (e.time)
            w.em_time->settext(*e.time);
    if (e.times)
        w.em_times->settext(*e.times);
    if (e.volume)
        w.em_volume->settext(*e.volume);
}

TEST_F(song_settings_test, a_task_songs_dialog_shows_the_line_and_answers_the_entries_after_its_checks) {
    // Spaces at both ends and # inside must reach the labels unchanged, although all fields share
    // one parameter string.
    const QString name = QStringLiteral(" 春#3天 ");
    const QString path = env.data_folder() + QStringLiteral("/#5 歌/#1.mp3");
    // Counts 1 and 99 and volumes 0 and 100 are the limits still accepted; 0 and 101 lie just
    // outside. With both wrong, the count is reported because it is checked first.
    const struct {
        const char* label;
        entries typed;
        QString refusal;  // empty: answered
        const char* focus;
    } cases[] = {
        {"as opened", {}, {}, nullptr},
        {"count 1 and volume 0", {{}, QStringLiteral("1"), QStringLiteral("0")}, {}, nullptr},
        {"count 99 and volume 100", {{}, QStringLiteral("99"), QStringLiteral("100")}, {}, nullptr},
        {"count 0", {{}, QStringLiteral("0"), {}}, QStringLiteral("播放次数必须在1-99之间!"), "em_times"},
        {"count empty", {{}, QString(), {}}, QStringLiteral("播放次数必须在1-99之间!"), "em_times"},
        {"both wrong",
         {{}, QStringLiteral("0"), QStringLiteral("101")},
         QStringLiteral("播放次数必须在1-99之间!"),
         "em_times"},
        {"volume 101",
         {{}, {}, QStringLiteral("101")},
         QStringLiteral("播放音量必须在0-100之间!"),
         "em_volume"},
        {"time not a time",
         {QStringLiteral("25:10"), {}, {}},
         QStringLiteral("定时播放时间无效,请按HH:MM格式输入!"),
         "em_time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.calls.clear();
        bc_w_view_playlist w;
        QString shown_time, focus;
        // An accepted entry closes the dialog and returns the fields; a refusal leaves it visible,
        // and the hook then answers "(left open)".
        const QString answer = open<bc_w_view_playlist>(
            w, make_parm({name, QStringLiteral("08:30:45"), QStringLiteral("2"), QStringLiteral("80"), path}),
            [&](bc_w_view_playlist& w) {
                EXPECT_EQ(w.windowTitle(), "歌曲设置");
                EXPECT_EQ(w.st_name->text(), name);
                EXPECT_EQ(w.st_path->text(), path);
                shown_time = w.em_time->text();
                type(w, c.typed);
                w.cb_ok->click();
                // Read while the dialog is still shown, because the hook hides it when this
                // handler returns and the focus would be lost.
                if (QWidget* f = QApplication::focusWidget())
                    focus = f == w.em_times    ? "em_times"
                            : f == w.em_volume ? "em_volume"
                            : f == w.em_time   ? "em_time"
                                               : "";
            });
        EXPECT_EQ(shown_time, "08:30");
        if (c.refusal.isEmpty()) {
            // Fields 1 to 4 are time, count, volume and path. The time comes back as 08:30 without
            // the seconds it arrived with.
            EXPECT_EQ(parm_field(answer, 1), "08:30");
            EXPECT_EQ(parm_field(answer, 2), c.typed.times.value_or(QStringLiteral("2")));
            EXPECT_EQ(parm_field(answer, 3), c.typed.volume.value_or(QStringLiteral("80")));
            // No file was created at this path, yet the entry is answered: this dialog passes the
            // path on without looking for the file.
            EXPECT_EQ(parm_field(answer, 4), path);
            EXPECT_TRUE(boxes.calls.empty());
            continue;
        }
        EXPECT_EQ(answer, "(left open)");
        // One box even when two fields are wrong, so the checks stop at the first failure.
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.last().text, c.refusal);
        EXPECT_EQ(boxes.last().title, "提示");
        EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
        // The focus goes to the refused field, ready for a new entry.
        EXPECT_EQ(focus, c.focus);
    }
}

TEST_F(song_settings_test, cancel_esc_and_the_close_box_answer_nothing) {
    const QString parm = make_parm({QStringLiteral("甲"), QStringLiteral("00:00:00"), QStringLiteral("1"),
                                    QStringLiteral("100"), QStringLiteral("/s/a.mp3")});
    // Escape is sent to the count field and Return to the cancel button, so both keys are tested
    // where a user would press them.
    const std::function<void(bc_w_view_playlist&)> ways[] = {
        [](bc_w_view_playlist& w) { w.cb_cancel->click(); },
        [](bc_w_view_playlist& w) { QTest::keyClick(w.em_times, Qt::Key_Escape); },
        [](bc_w_view_playlist& w) { QTest::keyClick(w.cb_cancel, Qt::Key_Return); },
        [](bc_w_view_playlist& w) { w.close(); },
    };
    for (const auto& way : ways) {
        bc_w_view_playlist w;
        QString time;
        // An empty answer also proves that the dialog closed itself, since one still visible would
        // give "(left open)".
        EXPECT_EQ(open<bc_w_view_playlist>(w, parm,
                                           [&](bc_w_view_playlist& w) {
                                               time = w.em_time->text();
                                               way(w);
                                           }),
                  "");
        EXPECT_EQ(time, "00:00");
    }
}

TEST_F(song_settings_test, another_file_is_shown_after_the_type_check_and_a_cancelled_choice_keeps_the_path) {
    // The name says .wma but song() writes the same bytes whatever the name, so the type check
    // will rename the file to .mp3.
    const QString chosen = song(QStringLiteral("Song/new.wma"));
    // Answers are used in order: the first click on cb_path is cancelled and the second picks the
    // file.
    dialog_answers.push_back({});
    dialog_answers.push_back({1, {chosen}});
    bc_w_view_playlist w;
    QStringList shown;
    const QString answer = open<bc_w_view_playlist>(
        w,
        make_parm({QStringLiteral("甲"), QStringLiteral("00:00:00"), QStringLiteral("1"),
                   QStringLiteral("100"), QStringLiteral("/s/old.mp3")}),
        [&](bc_w_view_playlist& w) {
            w.cb_path->click();
            shown << w.st_path->text();
            w.cb_path->click();
            shown << w.st_path->text();
            w.cb_ok->click();
        });
    const QString renamed = env.data_folder() + QStringLiteral("/Song/new.mp3");
    // The cancelled choice leaves old.mp3 in place; the accepted one shows the name after the
    // renaming, not the one chosen.
    EXPECT_EQ(shown, (QStringList{"/s/old.mp3", renamed}));
    EXPECT_TRUE(QFileInfo(renamed).isFile());
    EXPECT_EQ(parm_field(answer, 4), renamed);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].title, "添加歌曲");
    // One file can be chosen here, unlike the task window's list, which asks with open_multi.
    EXPECT_EQ(dialogs[0].what, file_dialog_request::kind::open);
    EXPECT_EQ(dialogs[0].filter, "MP3 Files (*.mp3),*.mp3,WMA Files (*.wma),*.wma,WAV Files (*.wav),*.wav");
}

TEST_F(song_settings_test, a_fixed_time_must_lie_a_minute_from_every_other_songs) {
    add_task(1);
    add_task(2);
    const QString path = song(QStringLiteral("Song/mine.mp3"));
    // The line being edited. Its file exists because this dialog checks for it before it saves.
    const qint32 mine = add_line(1, QStringLiteral("我的"), 1, QTime(10, 0), 0, path);
    // The songs to clash with belong to another task, to task 0 and to the favourites, so the rule
    // must look across the whole table. The last one has no time and must not clash with anything.
    add_line(2, QStringLiteral("别的任务"), 1, QTime(8, 30));
    add_line(0, QStringLiteral("默认列表"), 1, QTime(12, 15, 45));
    add_line(0, QStringLiteral("收藏"), 2, QTime(9, 0), 1);
    add_line(0, QStringLiteral("不定时"), 3);
    // stored is the saved playtime as text, empty for null. 12:16 is 15 seconds from 12:15:45 and
    // is refused, while 08:29 and 08:31 are each exactly 60 seconds from 08:30 and are saved.
    const struct {
        QString time;
        bool saved;
        const char* stored;
    } cases[] = {
        {QStringLiteral("08:30"), false, nullptr},  // another task's song
        {QStringLiteral("09:00"), false, nullptr},  // a favourite
        {QStringLiteral("12:16"), false, nullptr},  // 15 seconds from a song with seconds
        {QStringLiteral("08:31"), true, "08:31:00"}, {QStringLiteral("08:29"), true, "08:29:00"},
        {QStringLiteral("10:00"), true, "10:00:00"},  // its own time
        {QStringLiteral("00:00"), true, ""},          // no fixed time, whatever has none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.toStdString());
        // Puts the line back to 10:00, since a saved case moves it. The "10:00" case then meets
        // its own stored time, which must not count as a clash.
        ASSERT_TRUE(sqlca().execute(QStringLiteral("update bc_t_playlist set playtime = ? where musicid = ?"),
                                    {bind_time(QTime(10, 0)), mine}) &&
                    sqlca().commit());
        boxes.calls.clear();
        bc_w_player_editmusic w;
        const QString answer = open<bc_w_player_editmusic>(
            w,
            make_parm({QString::number(mine), QStringLiteral(" 我的 "), QStringLiteral("10:00"),
                       QStringLiteral("2"), QStringLiteral("70"), path}),
            [&](bc_w_player_editmusic& w) {
                EXPECT_EQ(w.em_time->text(), "10:00");
                w.em_time->settext(c.time);
                w.cb_ok->click();
            });
        if (!c.saved) {
            EXPECT_EQ(answer, "(left open)");
            // The refusal is a message and nothing more; the dialog stays open for another time.
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().text, "此时间段已有设置，定时播放间隔时间应>= 1分钟!");
            continue;
        }
        EXPECT_EQ(answer, "T");
        // The name is stored without its surrounding spaces. Task, order and the favourite flag at
        // the end keep their values of 1, 1 and 0, as the dialog doesn't handle them.
        EXPECT_EQ(line(mine),
                  (QStringList{"我的", QString::fromLatin1(c.stored), "2", "70", path, "1", "1", "0"}));
    }
    // A song without a fixed time may come with an empty time field: it opens as "none".
    bc_w_player_editmusic none;
    // The line had its time cleared by the last case above, so this save must store null again and
    // not midnight.
    EXPECT_EQ(open<bc_w_player_editmusic>(none,
                                          make_parm({QString::number(mine), QStringLiteral("我的"), QString(),
                                                     QStringLiteral("2"), QStringLiteral("70"), path}),
                                          [](bc_w_player_editmusic& w) {
                                              EXPECT_EQ(w.em_time->text(), "00:00");
                                              w.cb_ok->click();
                                          }),
              "T");
    EXPECT_EQ(line(mine)[1], "");
}

TEST_F(song_settings_test, a_line_is_saved_only_when_its_one_row_changed) {
    add_task(1);
    const QString path = song(QStringLiteral("Song/a.mp3"));
    const qint32 id = add_line(1, QStringLiteral("甲"), 1, {}, 0, path);
    // before prepares the database once per case, and both dialogs then run against it. The cases
    // build on each other: the third gives the line another id and the fourth restores it, so
    // their order matters.
    const struct {
        const char* label;
        std::function<void()> before;
        QString path;
        QString refusal;
    } cases[] = {
        {"a folder is no song file", [] {}, env.data_folder() + QStringLiteral("/Song"),
         QStringLiteral("歌曲文件不存在,请重新选择!")},
        {"no file", [] {}, env.data_folder() + QStringLiteral("/Song/gone.mp3"),
         QStringLiteral("歌曲文件不存在,请重新选择!")},
        {"line deleted meanwhile",
         [&] { sql(QStringLiteral("update bc_t_playlist set musicid = 99 where musicid = %1").arg(id)); },
         path, QStringLiteral("歌曲时间设定失败!")},
        {"update refused",
         [&] {
             // The id is put back before updates are refused, because this statement is an update
             // itself. The save then finds its row and fails in the database, where the case
             // before it found no row.
             sql(QStringLiteral("update bc_t_playlist set musicid = %1 where musicid = 99").arg(id));
             refuse(QStringLiteral("update"), QStringLiteral("bc_t_playlist"));
         },
         path, QStringLiteral("歌曲时间设定失败!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.before();
        boxes.calls.clear();
        // Both dialogs must refuse in the same words. The favourite's parameter has no time field,
        // so it is one field shorter.
        for (const bool favourite : {false, true}) {
            QString answer;
            const QString stored_path = c.path;
            if (favourite) {
                bc_w_view_hotmusic w;
                answer = open<bc_w_view_hotmusic>(
                    w,
                    make_parm({QString::number(id), QStringLiteral("乙"), QStringLiteral("1"),
                               QStringLiteral("100"), stored_path}),
                    [](bc_w_view_hotmusic& w) { w.cb_ok->click(); });
            } else {
                bc_w_player_editmusic w;
                answer = open<bc_w_player_editmusic>(
                    w,
                    make_parm({QString::number(id), QStringLiteral("乙"), QStringLiteral("07:00"),
                               QStringLiteral("1"), QStringLiteral("100"), stored_path}),
                    [](bc_w_player_editmusic& w) { w.cb_ok->click(); });
            }
            // A failed save keeps the dialog open with its entries instead of answering "T".
            EXPECT_EQ(answer, "(left open)") << favourite;
            ASSERT_FALSE(boxes.calls.empty());
            EXPECT_EQ(boxes.last().text, c.refusal);
        }
        EXPECT_FALSE(sqlca().held());
    }
    // 乙 was sent by all eight attempts, so a single stored one would mean that a refused save had
    // written its row.
    EXPECT_EQ(value(QStringLiteral("select count(*) from bc_t_playlist where musicname = '乙'")).toInt(), 0);
}

TEST_F(song_settings_test,
       a_favourite_keeps_its_list_order_and_time_and_both_dialogs_check_count_and_volume) {
    add_task(1);
    const QString path = song(QStringLiteral("Song/fav.mp3"));
    // Task 0, order 4, time 07:15 and flag 1 are values the favourite dialog doesn't show; they
    // are here to prove that its save leaves them alone.
    const qint32 id = add_line(0, QStringLiteral("收藏"), 4, QTime(7, 15), 1, path);
    // The # in the file name tests the path that comes from the file dialog, as 收#3藏 tests the
    // name in the parameter.
    const QString other = song(QStringLiteral("Song/#6 other.mp3"));
    dialog_answers.push_back({1, {other}});
    bc_w_view_hotmusic w;
    EXPECT_EQ(open<bc_w_view_hotmusic>(w,
                                       make_parm({QString::number(id), QStringLiteral("收#3藏"),
                                                  QStringLiteral("3"), QStringLiteral("90"), path}),
                                       [&](bc_w_view_hotmusic& w) {
                                           EXPECT_EQ(w.sle_name->text(), "收#3藏");
                                           EXPECT_EQ(w.em_times->text(), "3");
                                           EXPECT_EQ(w.em_volume->text(), "90");
                                           EXPECT_EQ(w.st_path->text(), path);
                                           w.sle_name->setText(QStringLiteral("  新名  "));
                                           w.em_volume->settext(QString());  // reads as 0
                                           // Takes the queued file as the new path, which cb_ok
                                           // then stores with the other entries.
                                           w.cb_select->click();
                                           w.cb_ok->click();
                                       }),
              "T");
    // Changed are the trimmed name, the volume of 0 from the emptied field and the path. The time
    // 07:15:00, task 0, order 4 and flag 1 are as they were stored.
    EXPECT_EQ(line(id), (QStringList{"新名", "07:15:00", "3", "0", other, "0", "4", "1"}));

    // An empty count is refused like 0, while an empty volume was accepted above, because 0 is a
    // valid volume and not a valid count. With both wrong, the count comes first.
    const struct {
        QString times, volume, refusal;
    } refusals[] = {
        {QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("播放次数必须在1-99之间!")},
        {QString(), QStringLiteral("50"), QStringLiteral("播放次数必须在1-99之间!")},
        {QStringLiteral("0"), QStringLiteral("101"), QStringLiteral("播放次数必须在1-99之间!")},
        {QStringLiteral("5"), QStringLiteral("101"), QStringLiteral("音量必须在0-100之间!")},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.times.toStdString() + "/" + r.volume.toStdString());
        for (const bool favourite : {false, true}) {
            boxes.calls.clear();
            QString answer;
            // Generic because the two dialogs are different types that share these field names;
            // open turns it into a handler for the type at hand.
            const auto act = [&](auto& w) {
                w.em_times->settext(r.times);
                w.em_volume->settext(r.volume);
                w.cb_ok->click();
            };
            if (favourite) {
                bc_w_view_hotmusic h;
                answer =
                    open<bc_w_view_hotmusic>(h, make_parm({QString::number(id), "x", "1", "1", other}), act);
            } else {
                bc_w_player_editmusic p;
                answer = open<bc_w_player_editmusic>(
                    p, make_parm({QString::number(id), "x", "00:00", "1", "1", other}), act);
            }
            EXPECT_EQ(answer, "(left open)");
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().text, r.refusal);
        }
    }
    // The refused dialogs carried the name "x", so the name saved earlier shows that none of them
    // wrote the line.
    EXPECT_EQ(line(id)[0], "新名");
}

TEST_F(song_settings_test, a_clash_count_that_fails_is_no_answer) {
    // The table has no lines here, so the count succeeds with 0, which means the time is free.
    EXPECT_EQ(song_settings::fixed_time_clashes(sqlca(), QTime(8, 30), 1), std::optional<long>(0));
    // Without its table the count can't run. The answer must then differ from 0, or a caller would
    // take the failure for a free time and save it.
    sql(QStringLiteral("drop table bc_t_playlist"));
    EXPECT_EQ(song_settings::fixed_time_clashes(sqlca(), QTime(8, 30), 1), std::nullopt);
}

}  // namespace
