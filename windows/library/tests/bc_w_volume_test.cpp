/*
 * Tests volume balancing at three levels: the window that steps and sets volumes, the library that
 * opens it and stores the result, and the guard that pauses the main player meanwhile. The window
 * works on its opener's own rows, so the tests build a song list, open the window on it through
 * balance() and read the volumes from that list afterwards. Sound tests write real WAV files and
 * wait on the event loop, since the player may take time to change state. The guard's tests start
 * a song in a main window and look at its player once the guard's scope has ended.
 */
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_em.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_d_library.h"
#include "windows/library/bc_w_music.h"
#include "windows/library/bc_w_volume.h"
#include "windows/library/main_player_pause.h"
#include "windows/library/tests/library_fixture.h"

namespace {

// Runs the event loop until `done` holds; false when it still doesn't after the timeout.
bool wait_for(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 10000);
}

class volume : public library_fixture {
  protected:
    // The opener's list of songs with these volumes, its first row current.
    pqx_o_dw& opener(const QList<int>& volumes) {
        // musicorder rises with i, and the tests take row i + 1 of the list to hold volumes[i].
        // The songs stay in the table, so a second call would add to them.
        for (int i = 0; i < volumes.size(); ++i)
            add_song(QStringLiteral("s%1").arg(i + 1), i + 1, 1, QString(), volumes[i]);
        list = std::make_unique<pqx_o_dw>();
        list->set_dataobject(bc_d_brow_music());
        list->settransobject(sqlca());
        list->retrieve({0, 999999999});
        return *list;
    }
    // Opens the balancing window on the list and acts in it.
    void balance(const std::function<void(bc_w_volume&)>& act) {
        bc_w_volume w;
        // The handler leaves the window open; the fixture's hook closes it after act returns, and
        // only then does open_with_parm come back.
        modal_handlers.push_back([&](QWidget*) { act(w); });
        open_with_parm(&w, QString(), list.get());
    }
    QString sound(const QString& name, double seconds) {
        // At 8000 samples a second, 2 seconds make 16000 samples. The step of 0.05 radians gives a
        // tone of about 64 Hz, and the peak of 3000 stays well inside 16 bits.
        std::vector<qint16> s(size_t(seconds * 8000));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = qint16(3000 * std::sin(double(i) * 0.05));
        const QString path = env.data_folder() + QLatin1Char('/') + name;
        EXPECT_TRUE(write_wav_file(path, s.data(), qint64(s.size()), 8000));
        return path;
    }
    // A null volume reads as -1, which no test expects as a result.
    qint64 volume_of(long row) {
        return qint64(list->getitemnumber(row, QStringLiteral("playvolume")).value_or(-1));
    }
    std::unique_ptr<pqx_o_dw> list;
};

TEST_F(volume, one_press_steps_by_5_within_0_to_100) {
    // The step comes first and the limits after it: 120 down gives 115 and is cut to 100, and -10
    // up gives -5 and is raised to 0.
    const struct {
        int stored;
        bool up;
        qint64 after;
    } cases[] = {{3, false, 0},  {0, false, 0},     {97, true, 100},  {100, true, 100}, {50, false, 45},
                 {50, true, 55}, {120, false, 100}, {120, true, 100}, {-10, false, 0},  {-10, true, 0}};
    QList<int> volumes;
    for (const auto& c : cases)
        volumes << c.stored;
    opener(volumes);
    balance([&](bc_w_volume& w) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            w.dw_1->setrow(long(i) + 1);
            (cases[i].up ? w.cb_addvolume : w.cb_decvolume)->click();
        }
    });
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(volume_of(long(i) + 1), cases[i].after)
            << cases[i].stored << (cases[i].up ? " up" : " down");
        // The opener's own rows changed, marked for its save.
        EXPECT_EQ(list->getitemstatus(long(i) + 1, QStringLiteral("playvolume")), dw_status::data_modified);
    }
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(volume, setting_every_song_needs_a_value_from_0_to_100) {
    opener({10, 20, 30});
    const struct {
        const char* typed;
        qint64 after;  // -1: refused
    } cases[] = {{"", -1}, {"101", -1}, {"999", -1}, {"0", 0}, {"100", 100}};
    for (const auto& c : cases) {
        boxes.calls.clear();
        // Reloading puts the stored 10, 20 and 30 back, as nothing here saves the list. A refused
        // value then shows as row r still holding r * 10.
        list->retrieve({0, 999999999});
        balance([&](bc_w_volume& w) {
            w.em_volume->settext(QString::fromLatin1(c.typed));
            w.cb_all->click();
        });
        for (long r = 1; r <= 3; ++r)
            EXPECT_EQ(volume_of(r), c.after < 0 ? r * 10 : c.after) << c.typed;
        EXPECT_EQ(boxes.calls.size(), c.after < 0 ? 1u : 0u) << c.typed;
        if (c.after < 0) {
            EXPECT_EQ(boxes.last().text, QStringLiteral("值在0-100之间！"));
        }
    }
}

TEST_F(volume, next_and_previous_stop_at_the_ends_and_the_keys_reach_the_buttons) {
    opener({10, 20, 30});
    balance([&](bc_w_volume& w) {
        w.dw_1->setrow(1);
        w.cb_prior->click();
        EXPECT_EQ(w.dw_1->getrow(), 1);
        // Key 40 moves to the next row and 38 to the previous, 39 raises the volume and 37 lowers
        // it. Three times 40 goes 1, 2, 3 and stays there; 39 takes row 3 from 30 to 35; 38 goes
        // back to row 2, where 37 twice makes 20 into 10.
        w.key(40, 0);
        w.key(40, 0);
        w.key(40, 0);
        EXPECT_EQ(w.dw_1->getrow(), 3);
        w.key(39, 0);
        w.key(38, 0);
        w.key(37, 0);
        w.key(37, 0);
        EXPECT_EQ(w.dw_1->getrow(), 2);
    });
    EXPECT_EQ(volume_of(3), 35);
    EXPECT_EQ(volume_of(2), 10);
    // The sharing has ended: the opener keeps its rows.
    EXPECT_EQ(list->rowcount(), 3);
}

TEST_F(volume, a_song_starts_30_seconds_in_unless_it_is_shorter) {
    EXPECT_EQ(bc_w_volume::start_of(10), 0);
    EXPECT_EQ(bc_w_volume::start_of(30), 0);
    // The start moves only once the song is longer than 30 seconds; at exactly 30 it would begin
    // at its own end.
    EXPECT_EQ(bc_w_volume::start_of(31), 30);
    const QString short_song = sound(QStringLiteral("short.wav"), 2);
    const QString long_song = sound(QStringLiteral("long.wav"), 34);
    opener({60, 40});
    // The paths are set in the opener's rows alone, not in the table, and the window must play
    // from those rows.
    list->setitem(1, QStringLiteral("musicpath"), long_song);
    list->setitem(2, QStringLiteral("musicpath"), short_song);
    balance([&](bc_w_volume& w) {
        flush();
        EXPECT_EQ(w.ole_player->playstate(), int(media_player::stopped));  // opening plays nothing
        w.cb_next->click();
        EXPECT_TRUE(wait_for([&] { return w.ole_player->settings.volume() == 40; }));
        EXPECT_EQ(w.ole_player->url(), short_song);
        EXPECT_LT(w.ole_player->controls.currentposition(), 2);
        w.cb_prior->click();
        // The two rows' volumes differ, so this wait can't be met by the song played before.
        EXPECT_TRUE(wait_for([&] { return w.ole_player->settings.volume() == 60; }));
        EXPECT_EQ(w.ole_player->url(), long_song);
        // 29.9 leaves room for a seek that lands just short of 30, and the upper limit of 32 lies
        // before the end of the 34 second file.
        EXPECT_TRUE(wait_for([&] { return w.ole_player->controls.currentposition() >= 29.9; }));
        EXPECT_LT(w.ole_player->controls.currentposition(), 32);
    });
}

TEST_F(volume, the_library_stores_the_balanced_volumes_or_shows_the_stored_ones) {
    add_class(0, QStringLiteral("全部歌曲"), 0);
    // The refusing round has to come last, because its trigger stays in the database for the rest
    // of the test.
    for (bool refused : {false, true}) {
        sql(QStringLiteral("delete from bc_t_music"));
        add_song(QStringLiteral("a"), 1, 1, QString(), 50);
        if (refused)
            refuse(QStringLiteral("update"), QStringLiteral("bc_t_music"));
        bc_w_music lib;
        lib.on_open();
        flush();
        // Queued before the click, since the window opens and is answered inside it. The press
        // makes 50 into 55; when the table refuses the update, the library's list must fall back
        // to 50 as well.
        modal_handlers.push_back([](QWidget* w) {
            auto* v = qobject_cast<bc_w_volume*>(w);
            ASSERT_TRUE(v);
            v->cb_addvolume->click();
        });
        lib.cb_music_volume->click();
        EXPECT_EQ(value(QStringLiteral("select playvolume from bc_t_music")).toInt(), refused ? 50 : 55);
        EXPECT_EQ(lib.dw_2->getitemnumber(1, QStringLiteral("playvolume")).value_or(0), refused ? 50 : 55);
    }
}

class resume_rule : public volume {
  protected:
    void play_main() {
        // 20 seconds of sound keep the song from ending while the checks run.
        main.ole_player->set_url(sound(QStringLiteral("main.wav"), 20));
        main.ole_player->controls.play();
        ASSERT_TRUE(wait_for([&] { return main.ole_player->playstate() == media_player::playing; }));
    }
    bc_w_main main;
};

TEST_F(resume_rule, resumes_only_what_it_paused_and_only_where_music_may_sound) {
    const struct {
        bool work, ling, broadcast;
        bool resumed;
    } cases[] = {{true, false, false, true},
                 {false, false, false, false},
                 {true, true, false, false},
                 {true, false, true, false}};
    for (const auto& c : cases) {
        play_main();
        {
            main_player_pause pause(&main);
            EXPECT_TRUE(pause.paused());
            EXPECT_EQ(main.ole_player->playstate(), int(media_player::paused));
            // The flags change after the pause was made, so the guard must read them when its
            // scope ends, not when it starts.
            main.ib_work = c.work;
            main.ib_ling = c.ling;
            main.ib_broadcast = c.broadcast;
        }
        EXPECT_EQ(main.ole_player->playstate(), int(c.resumed ? media_player::playing : media_player::paused))
            << c.work << c.ling << c.broadcast;
        // Puts back the state in which music may sound. The checks after the loop need it too:
        // there the flags would allow a resume, so something else has to prevent it.
        main.ib_work = true;
        main.ib_ling = main.ib_broadcast = false;
    }
    // A stopped player stays stopped; a song the player took up meanwhile is left alone.
    main.ole_player->controls.stop();
    {
        main_player_pause pause(&main);
        EXPECT_FALSE(pause.paused());
    }
    EXPECT_EQ(main.ole_player->playstate(), int(media_player::stopped));
    play_main();
    {
        main_player_pause pause(&main);
        // The guard did pause a song here, but the player holds another one when the scope ends,
        // so it must not start it.
        main.ole_player->set_url(sound(QStringLiteral("timed.wav"), 5));
    }
    EXPECT_NE(main.ole_player->playstate(), int(media_player::playing));
}

TEST_F(resume_rule, the_library_refuses_to_balance_while_a_text_is_spoken) {
    add_class(0, QStringLiteral("全部歌曲"), 0);
    play_main();
    main.ib_broadcast = true;
    bc_w_music lib;
    lib.on_open();
    flush();
    // The refusal comes before any window opens, and the main player is found still playing.
    lib.cb_music_volume->click();
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统正在广播,不能执行此功能操作!"));
    EXPECT_TRUE(opened_windows.isEmpty());
    EXPECT_EQ(main.ole_player->playstate(), int(media_player::playing));
}

}  // namespace
