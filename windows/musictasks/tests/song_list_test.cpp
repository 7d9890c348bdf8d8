// The music-task window's song list: adding files, folder trees and library songs, deleting, moving and
// the orders that are stored; one song's settings; finding and balancing on the list.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_parm.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_select_music.h"
#include "windows/library/bc_w_volume.h"
#include "windows/musictasks/bc_w_view_playlist.h"
#include "windows/musictasks/bc_w_view_playtask.h"
#include "windows/musictasks/tests/musictasks_fixture.h"

namespace {

const QByteArray asf = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C") + "header";

// Keeps the window under test in w and drives it without a modal loop, so a test can look at the
// lists between clicks. Modal windows opened from it still go through the fixture's hook and its
// queued handlers.
class song_list : public musictasks_fixture {
  protected:
    // The window on task 5, stored with these songs (orders 1..n) unless it is already, or on a new task.
    bc_w_view_playtask& open_on(const QStringList& songs, bool is_new = false) {
        // An existing task 5 is opened as it is stored and songs is then ignored. Tests use this
        // to open lines they stored themselves with add_task and add_line, passing an empty list
        // here.
        if (!is_new &&
            !value(QStringLiteral("select taskid from bc_t_playtask where taskid = 5")).isValid()) {
            add_task(5);
            for (int i = 0; i < songs.size(); ++i)
                add_line(5, songs[i], i + 1);
        }
        // The new window is built before the assignment destroys the former one, so a test may
        // open several in turn; a pointer or reference to the former window is dead afterwards.
        w = std::make_unique<bc_w_view_playtask>();
        // The parameter has to be in place before on_open runs: "N" asks for a new task, "E" with
        // a key for a stored one.
        message().stringparm =
            is_new ? make_parm({QStringLiteral("N")}) : make_parm({QStringLiteral("E"), "5"});
        w->on_open();
        flush();
        return *w;
    }
    // The menu answer is set first because the click opens the menu and acts on the choice before
    // it returns.
    void choose(pqx_o_cb* button, const char* item) {
        menu_choice = QString::fromUtf8(item);
        button->click();
        flush();
    }
    QStringList names() const { return column(w->dw_2, "musicname"); }
    QList<qint64> orders() const {
        QList<qint64> o;
        // A null order reads as -1, which can't be mistaken for a place in the list.
        for (long r = 1; r <= w->dw_2->rowcount(); ++r)
            o << qint64(w->dw_2->getitemnumber(r, QStringLiteral("musicorder")).value_or(-1));
        return o;
    }
    // Saves through the window; true when it closed with its save.
    bool save() {
        w->cb_save->click();
        return !w->isVisible() && w->property("tolvane_closed").toBool();
    }
    std::unique_ptr<bc_w_view_playtask> w;
};

TEST_F(song_list, moves_exchange_neighbours_and_number_the_list_as_shown) {
    const QStringList five{"a", "b", "c", "d", "e"};
    // row is where the move starts and current the row that must be selected after it. Moving row
    // 3 up exchanges c with b, giving a, c, b, d, e, and the selection follows c to row 2.
    const struct {
        long row;
        bool up;
        QStringList shown;
        long current;
    } cases[] = {
        {3, true, {"a", "c", "b", "d", "e"}, 2},
        {3, false, {"a", "b", "d", "c", "e"}, 4},
        {1, true, five, 1},   // the first row can't go up
        {5, false, five, 5},  // nor the last one down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Without this, open_on would find task 5 from the case before and show its lines instead
        // of five fresh ones.
        sql(QStringLiteral("delete from bc_t_playlist; delete from bc_t_playtask"));
        open_on(five);
        w->dw_2->setrow(c.row);
        (c.up ? w->cb_up : w->cb_down)->click();
        EXPECT_EQ(names(), c.shown);
        // The names have changed places but the orders still read 1 to 5 from the top, so the
        // numbers belong to the places and not to the songs.
        EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3, 4, 5}));
        EXPECT_EQ(w->dw_2->getrow(), c.current);
        EXPECT_TRUE(w->dw_2->isselected(c.current));
        EXPECT_TRUE(boxes.calls.empty());
    }
    // Stored orders with gaps (songs deleted before) move by their places in the list.
    sql(QStringLiteral("delete from bc_t_playlist; delete from bc_t_playtask"));
    // Storing the task here makes open_on take it as it stands, with orders 3, 4 and 5 instead of
    // 1 to 3.
    add_task(5);
    for (int i = 0; i < 3; ++i)
        add_line(5, five[i], i + 3);
    open_on({});
    w->dw_2->setrow(3);
    w->cb_up->click();
    EXPECT_EQ(names(), (QStringList{"a", "c", "b"}));
    // The move numbers the whole list from 1, so the first row goes from 3 to 1 although it didn't
    // move.
    EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3}));

    // An empty list moves nothing either way.
    sql(QStringLiteral("delete from bc_t_playlist; delete from bc_t_playtask"));
    open_on({});
    w->cb_up->click();
    w->cb_down->click();
    EXPECT_EQ(w->dw_2->rowcount(), 0);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(song_list, orders_tied_after_a_delete_and_an_add_still_move_and_are_stored_as_shown) {
    open_on({"a", "b", "c", "d", "e"});
    const QString f = song(QStringLiteral("Song/f.mp3"));
    // Row 2 is b. Deleting it leaves the orders 1, 3, 4, 5 on four rows, so the song added next is
    // row 5 and gets order 5, the same as e.
    w->dw_2->setrow(2);
    choose(w->cb_delete, "删除单曲");
    EXPECT_EQ(boxes.last().text, "确定删除歌曲:b吗");
    EXPECT_EQ(boxes.last().title, "询问");
    dialog_answers.push_back({1, {f}});
    choose(w->cb_add, "添加文件");
    EXPECT_EQ(orders(), (QList<qint64>{1, 3, 4, 5, 5})) << "a new row takes its row number";
    // The added song moves above the one it ties with.
    w->dw_2->setrow(5);
    // Exchanging the two order values would swap 5 with 5 and change nothing, so the move has to
    // exchange the rows' places.
    w->cb_up->click();
    EXPECT_EQ(names(), (QStringList{"a", "c", "d", "f", "e"}));
    ASSERT_TRUE(save());
    // stored sorts by musicorder, so this holds only if the save wrote distinct orders in the
    // sequence shown.
    EXPECT_EQ(stored(5, "musicname"), (QStringList{"a", "c", "d", "f", "e"}));
    EXPECT_EQ(stored(5, "musicorder"), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(song_list, a_save_stores_the_shown_order_whatever_the_rows_held) {
    open_on({"a", "b", "c"});
    // Deletes on the list itself, past the button and its question. Orders 2 and 3 remain, and the
    // added song, now row 3, takes order 3 as well.
    w->dw_2->deleterow(1);
    dialog_answers.push_back({1, {song(QStringLiteral("Song/x.mp3"))}});
    choose(w->cb_add, "添加文件");
    EXPECT_EQ(orders(), (QList<qint64>{2, 3, 3}));
    ASSERT_TRUE(save());
    EXPECT_EQ(stored(5, "musicname"), (QStringList{"b", "c", "x"}));
    // The save numbers by place: b goes from 2 to 1, c from 3 to 2, and x, tied with c but shown
    // below it, becomes 3.
    EXPECT_EQ(stored(5, "musicorder"), (QStringList{"1", "2", "3"}));
}

TEST_F(song_list, chosen_files_are_added_with_their_defaults_one_alone_after_the_type_check) {
    open_on({}, true);
    // The name says .wma while the bytes are those that song() writes. The spaces around "Live"
    // test that the shown name is trimmed while the file name keeps them.
    const QString one = file(QStringLiteral("Song/ Live .wma"), QByteArray::fromHex("FFFB9064"));
    const QString a = song(QStringLiteral("Song/a.wma"));
    const QString b = song(QStringLiteral("Song/.mp3"));
    dialog_answers.push_back({1, {one}});
    choose(w->cb_add, "添加文件");
    EXPECT_EQ(menu_items, (QStringList{"添加文件", "添加目录", "歌库导入"}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "添加歌曲");
    EXPECT_EQ(dialogs[0].initdir, gs_syspath);
    EXPECT_EQ(dialogs[0].what, file_dialog_request::kind::open_multi);
    // A file chosen alone is renamed on disk to the type its content shows, and the row must hold
    // the new path or it would point to a file that is gone.
    const QString moved = env.data_folder() + QStringLiteral("/Song/ Live .mp3");
    EXPECT_TRUE(QFileInfo(moved).isFile());
    EXPECT_EQ(column(w->dw_2, "musicpath"), QStringList{moved});

    // Several files are taken as they are named; a name that is all extension gives an empty name.
    dialog_answers.push_back({1, {a, b}});
    choose(w->cb_add, "添加文件");
    EXPECT_EQ(names(), (QStringList{"Live", "a", ""}));
    EXPECT_EQ(column(w->dw_2, "musicpath").mid(1), (QStringList{a, b}));
    EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(column(w->dw_2, "playvolume"), (QStringList{"100", "100", "100"}));
    EXPECT_EQ(column(w->dw_2, "playtimes"), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(column(w->dw_2, "hotflag"), (QStringList{"0", "0", "0"}));
    // A null playtime means no fixed time; a stored 00:00 would be a value of its own.
    EXPECT_FALSE(w->dw_2->getitem(1, QStringLiteral("playtime")).isValid());
    // The last song added becomes the current row.
    EXPECT_EQ(w->dw_2->getrow(), 3);

    // Songs of a new task carry its key, and are stored with it.
    w->dw_1->setitem(1, QStringLiteral("taskname"), QStringLiteral("新任务"));
    ASSERT_TRUE(save());
    // The table held no task before, so the new task's key is 1.
    EXPECT_EQ(stored(1, "musicname"), (QStringList{"Live", "a", ""}));

    // A cancelled dialog adds nothing.
    open_on({}, true);
    // No dialog answer is queued, which the fixture treats as a cancelled dialog.
    choose(w->cb_add, "添加文件");
    EXPECT_EQ(w->dw_2->rowcount(), 0);
}

TEST_F(song_list, a_folder_tree_adds_every_song_file_and_skips_what_is_too_long) {
    open_on({"old"});
    const QString root = env.data_folder() + QStringLiteral("/Tree");
    // The extensions differ in case and the files lie at three depths, so both the match and the
    // descent are tested.
    song(QStringLiteral("Tree/one.MP3"));
    song(QStringLiteral("Tree/sub/two.Wma"));
    song(QStringLiteral("Tree/sub/deeper/three.wav"));
    file(QStringLiteral("Tree/notes.txt"), "x");
    QDir().mkpath(root + QStringLiteral("/folder.mp3"));  // a folder is no song, whatever its name
    // The name of 101 characters is the one song that the message below counts.
    song(QString(QStringLiteral("Tree/")) + QString(101, QLatin1Char('n')) + QStringLiteral(".mp3"));
    // The folder is given with and without a trailing slash; both must lead to the same songs.
    for (const QString& chosen : {root, root + QLatin1Char('/')}) {
        SCOPED_TRACE(chosen.toStdString());
        boxes.calls.clear();
        // Emptying the list takes out "old" and the songs of the first pass, so the orders start
        // from 1 each time.
        w->dw_2->reset();
        dialog_answers.push_back({1, {chosen}});
        choose(w->cb_add, "添加目录");
        EXPECT_EQ(dialogs.back().title, "歌曲目录");
        // Sorted because the order in which folders are walked is not part of what is promised.
        QStringList added = names();
        added.sort();
        EXPECT_EQ(added, (QStringList{"one", "three", "two"}));
        EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3}));
        EXPECT_EQ(column(w->dw_2, "taskid"), (QStringList{"5", "5", "5"}));
        EXPECT_EQ(w->dw_2->getrow(), 3);
        // One box reports the skipped songs together, after the rest have been added.
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.last().text, "有1首歌曲的名称或文件路径太长,没有添加!");
    }
}

TEST_F(song_list, deleting_asks_first_and_no_keeps_the_songs) {
    open_on({"a", "b", "c"});
    w->dw_2->setrow(2);
    // Answer 2 is "no" and serves one question; with the answers used up, the next question is
    // taken as agreed to, so the same choice then deletes the song.
    boxes.answers = {2};
    choose(w->cb_delete, "删除单曲");
    EXPECT_EQ(names(), (QStringList{"a", "b", "c"}));
    choose(w->cb_delete, "删除单曲");
    EXPECT_EQ(names(), (QStringList{"a", "c"}));
    // The gap left by b stays until a move or a save numbers the list again.
    EXPECT_EQ(orders(), (QList<qint64>{1, 3})) << "a delete renumbers nothing";

    boxes.answers = {2};
    choose(w->cb_delete, "删除全部");
    EXPECT_EQ(w->dw_2->rowcount(), 2);
    choose(w->cb_delete, "删除全部");
    EXPECT_EQ(w->dw_2->rowcount(), 0);
    // An empty list: one song can't be deleted, yet "删除全部" still asks.
    boxes.calls.clear();
    choose(w->cb_delete, "删除单曲");
    EXPECT_TRUE(boxes.calls.empty());
    choose(w->cb_delete, "删除全部");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, "确定要删除全部歌曲列表吗?");
    EXPECT_EQ(boxes.last().icon, mb_icon::question);
    // Emptying the list reaches the stored lines with the save, which must delete all of them.
    ASSERT_TRUE(save());
    EXPECT_TRUE(stored(5, "musicname").isEmpty());
}

TEST_F(song_list, library_songs_come_in_with_the_tasks_key_and_the_next_orders) {
    add_class(0, QStringLiteral("全部歌曲"), 0);
    add_class(1, QStringLiteral("流行"), 1);
    add_song(QStringLiteral("库甲"), 1, 1, QStringLiteral("/songs/库甲.mp3"), 70);
    // add_line gives "a" the path /songs/a.mp3 when none is passed, so this library song matches
    // the listed one in name and path.
    add_song(QStringLiteral("a"), 2, 1, QStringLiteral("/songs/a.mp3"));  // already listed
    open_on({"a", "b"});
    modal_handlers.push_back([](QWidget* p) {
        auto* picker = qobject_cast<bc_w_select_music*>(p);
        ASSERT_NE(picker, nullptr);
        flush();
        // Both library songs are ticked by clicking the flag column as a user would. Only 库甲 may
        // arrive, since the list already has "a".
        for (long r = 1; r <= picker->dw_2->rowcount(); ++r)
            picker->dw_2->clicked(0, 0, r, QStringLiteral("selectflag"));
        picker->cb_add->click();
        picker->close();
    });
    choose(w->cb_add, "歌库导入");
    EXPECT_EQ(names(), (QStringList{"a", "b", "库甲"}));
    EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(column(w->dw_2, "taskid"), (QStringList{"5", "5", "5"}));
    // The volume comes from the library song and not from the default of 100 that added files get.
    EXPECT_EQ(column(w->dw_2, "playvolume").last(), "70");
    // A picker closed without adding leaves the list as it was.
    choose(w->cb_add, "歌库导入");
    EXPECT_EQ(w->dw_2->rowcount(), 3);
}

TEST_F(song_list, a_songs_settings_come_back_whole_and_mark_the_task_changed) {
    // Name and path travel to the dialog and back inside one parameter string, so they hold # and
    // digits, and the name a leading space, to show that the fields are neither split nor trimmed
    // on the way.
    const QString odd_name = QStringLiteral(" A#3 #B");
    const QString odd_path = QStringLiteral("/s/#5/x#2.mp3");
    // An empty list: nothing opens.
    open_on({}, true);
    w->cb_edit->click();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, "请选择您要编辑的歌曲！");
    EXPECT_TRUE(opened_windows.isEmpty());

    // Task 5 doesn't exist until here, because the window above was opened on a new task that was
    // not saved.
    add_task(5);
    add_line(5, odd_name, 1, QTime(8, 30, 45), 0, odd_path);
    open_on({});

    // stored is the time the row must hold after the dialog; nullopt stands for a null, which is
    // what entering 00:00 gives.
    const struct {
        QString time;
        std::optional<QTime> stored;
    } cases[] = {{QStringLiteral("21:30"), QTime(21, 30)}, {QStringLiteral("00:00"), std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.toStdString());
        w->dw_2->setrow(1);
        // Cleared before each pass so that the check below sees the flag set by this edit.
        w->ib_edit = false;
        QString shown_name, shown_time, shown_path;
        modal_handlers.push_back([&](QWidget* p) {
            auto* s = qobject_cast<bc_w_view_playlist*>(p);
            ASSERT_NE(s, nullptr);
            shown_name = s->st_name->text();
            shown_time = s->em_time->text();
            shown_path = s->st_path->text();
            s->em_time->settext(c.time);
            s->em_times->settext(QStringLiteral("3"));
            s->cb_ok->click();
        });
        w->cb_edit->click();
        EXPECT_EQ(shown_name, odd_name);
        // The first pass opens on the stored 08:30:45 and shows 08:30; the second shows the 21:30
        // that the first pass put into the row.
        EXPECT_EQ(shown_time, c.time == "21:30" ? "08:30" : "21:30") << "shown without seconds";
        EXPECT_EQ(shown_path, odd_path);
        EXPECT_TRUE(w->ib_edit);
        const ndatetime t = w->dw_2->getitemdatetime(1, QStringLiteral("playtime"));
        // The column holds a date and time, and a bare time is put on 1900-01-01.
        if (c.stored)
            EXPECT_EQ(t, ndatetime(QDateTime(QDate(1900, 1, 1), *c.stored)));
        else
            EXPECT_FALSE(t);
        EXPECT_EQ(w->dw_2->getitemstring(1, QStringLiteral("musicpath")).value_or(QString()), odd_path);
        EXPECT_EQ(w->dw_2->getitemnumber(1, QStringLiteral("playtimes")).value_or(0), 3);
    }
    EXPECT_EQ(opened_windows.size(), 2);
    // Cancel changes nothing and leaves the task unchanged.
    w->ib_edit = false;
    // The queue is empty, so the hook closes the dialog with an empty answer, which the window
    // must treat as a cancel and not as cleared fields.
    w->cb_edit->click();
    EXPECT_FALSE(w->ib_edit);
}

// A short sound file of the data folder.
QString wav(const QString& path, double seconds) {
    // 8000 samples make one second, so the 20 seconds asked for below are 160000 samples.
    std::vector<qint16> s(size_t(seconds * 8000));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(3000 * std::sin(double(i) * 0.05));
    EXPECT_TRUE(write_wav_file(path, s.data(), qint64(s.size()), 8000));
    return path;
}

TEST_F(song_list, balancing_pauses_the_main_song_and_resumes_only_where_music_may_sound) {
    bc_w_main main;
    // Starting to play takes time, so this waits up to 10 seconds for the player to report it. The
    // 20-second sound is meant to outlast the steps that follow.
    const auto play_main = [&] {
        main.ole_player->set_url(wav(env.data_folder() + QStringLiteral("/main.wav"), 20));
        main.ole_player->controls.play();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return main.ole_player->playstate() == media_player::playing; }, 10000));
    };
    open_on({});
    w->cb_volume->click();
    EXPECT_EQ(boxes.last().text, "列表为空！");
    // Task 5 was stored with no songs by the first open_on; it has to go or the next call would
    // reopen it empty.
    sql(QStringLiteral("delete from bc_t_playtask"));
    open_on({"a", "b"});
    main.ib_broadcast = true;
    play_main();
    // The broadcast is refused before any dialog opens, which is why opened_windows must still be
    // empty.
    w->cb_volume->click();
    EXPECT_EQ(boxes.last().text, "系统正在广播,不能执行此功能操作!");
    EXPECT_TRUE(opened_windows.isEmpty());
    main.ib_broadcast = false;

    // after is the state expected once the dialog is closed: the song plays on if nothing happened
    // meanwhile and stays paused if ib_ling was set.
    const struct {
        bool bell_meanwhile;
        int after;
    } cases[] = {{false, media_player::playing}, {true, media_player::paused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bell_meanwhile);
        play_main();
        int during = 0;
        modal_handlers.push_back([&](QWidget* p) {
            auto* v = qobject_cast<bc_w_volume*>(p);
            ASSERT_NE(v, nullptr);
            during = main.ole_player->playstate();
            // Set while the dialog is open, so the window has to read the flag after the dialog
            // closes; a value read before the pause would wrongly resume the song.
            main.ib_ling = c.bell_meanwhile;
            v->em_volume->settext(QStringLiteral("40"));
            v->cb_all->click();
            v->close();
        });
        w->cb_volume->click();
        EXPECT_EQ(during, int(media_player::paused));
        EXPECT_EQ(main.ole_player->playstate(), c.after);
        // Reset so that the flag doesn't reach past this case.
        main.ib_ling = false;
    }
    // The balanced volumes wait for the task's save.
    EXPECT_TRUE(w->dw_2->of_getchanged());
    EXPECT_EQ(stored(5, "playvolume"), (QStringList{"100", "100"}));
}

TEST_F(song_list, the_finder_searches_the_task_list) {
    open_on({"春天", "夏天"});
    w->cb_find->click();
    // Found as a child of the task window, since the finder is not opened through the modal hook,
    // and it must search the song list and not another list of the window.
    auto* finder = w->findChild<bc_w_findmusic*>();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->iuo_dw.data(), w->dw_2);
}

}  // namespace
