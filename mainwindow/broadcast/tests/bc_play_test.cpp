/*
 * Follows a broadcast from request to end: refusals, the prelude, the text, the music under it and
 * the stop button. One call queues the optional prelude and the text, and each finished stream is
 * reported by an event the tests send with stream_end. The first report after a prelude clears
 * ib_ding and leaves the text running; the last one ends the broadcast and frees the page. The
 * music choice decides what happens to the player: 0 pauses the song, 1 lowers its volume, and
 * entry 7 replaces it with its own music.
 */
#include <QCheckBox>

#include "broadcast_fixture.h"
#include "foundation/bc_o_ddlb_bm.h"
#include "foundation/bc_o_ddlb_vs.h"
#include "foundation/pqx_o_cb.h"

namespace {

// What the library gets when music runs under the voice: silence, the text, a shorter silence and
// a final dot. With choice 0 the text goes out bare.
const QString framed_text = QStringLiteral("<silence msec=\"2000\"/>广播内容<silence msec=\"1000\"/>.");

}  // namespace

class broadcast_play_test : public broadcast_test {
  protected:
    void SetUp() override {
        broadcast_test::SetUp();
        song = runtime_paths::join_path(env.data_folder(), QStringLiteral("Music/song.wav"));
        fixture::write_tone(song, 20);
        fixture::write_tone(runtime_paths::join_path(env.data_folder(), QStringLiteral("Music/bg.wav")), 2);
        clock.set(fixture::at(10, 0));
    }
    // A playlist song playing at volume 70.
    void play_song() {
        media_player& p = *w->ole_player;
        p.set_url(song);
        p.settings.set_volume(70);
        // Kept equal to the player's volume, because 70 is the value expected back once a
        // broadcast has lowered it.
        w->ii_musicvolume = 70;
        w->il_musicid = 5;
        w->is_musicname = QStringLiteral("歌曲");
        p.controls.play();
        // The player reaches the playing state asynchronously, so wait up to 10 seconds for it
        // before a test relies on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.playstate() == media_player::playing; }, 10000));
    }
    void speak(qint32 bmid, bool ding, qint32 vsid = 1) {
        w->wf_broadcast_play(QStringLiteral("广播内容"), vsid, bmid, ding, true);
    }
    // The broadcast page's stop button.
    void stop_button() {
        // The flag goes down before the speech is stopped, so late end reports of the stopped
        // streams find no broadcast running. The closing step is called directly instead of
        // waiting for those reports.
        w->ib_broadcast = false;
        w->wf_broadcast_stop();
        w->wf_broadcast_end();
    }
    media_player& ole_player() { return *w->ole_player; }
    // Enabled on its page (the page itself waits for a user with the right).
    bool enabled(QWidget* control) { return control->isEnabledTo(&page()); }
    QString bg() { return runtime_paths::join_path(env.data_folder(), QStringLiteral("Music/bg.wav")); }

    QString song;
};

TEST_F(broadcast_play_test, refusals_leave_everything_as_it_was) {
    struct refusal {
        bool work, ling, broadcast;
        const char* message;
    };
    // Each row breaks one condition: outside working time, bell ringing, broadcast already
    // running. Only the last is refused without a message.
    const refusal cases[] = {
        {false, false, false, "系统处于非工作时段，不可播音！"},
        {true, true, false, "系统处于打铃状态，不可播音！"},
        {true, false, true, nullptr},
    };
    for (const refusal& c : cases) {
        boxes.calls.clear();
        w->ib_work = c.work;
        w->ib_ling = c.ling;
        w->ib_broadcast = c.broadcast;
        // The scheduled form (no messages of the voice check) is told all the same.
        w->wf_broadcast_play(QStringLiteral("广播内容"), 1, 0, true, false);
        EXPECT_TRUE(speech.calls.isEmpty());
        // Compared with the value set above, since a refusal must neither start a broadcast nor
        // end the running one. ib_ding stays false although a prelude was asked for.
        EXPECT_EQ(w->ib_broadcast, c.broadcast);
        EXPECT_FALSE(w->ib_ding);
        if (c.message) {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
        } else {
            EXPECT_TRUE(boxes.calls.empty());
        }
    }
}

TEST_F(broadcast_play_test, the_speech_library_receives_the_prelude_and_the_text_in_order) {
    const QString sys = env.data_folder();
    struct play_case {
        const char* name;
        qint32 bmid;
        bool ding;
        QString qzxx;     // "" leaves qelsys.ini without it
        QString prelude;  // "" when none is queued
        QString text;
    };
    // Without a setting the prelude is sound 01, and setting 2 picks sound 02. Setting 3 takes a
    // custom path, and an empty path is still queued as a stream. Setting 9 names no sound, so
    // nothing is queued and the text is the only stream.
    const play_case cases[] = {
        {"pause, no prelude", 0, false, "", "", "广播内容"},
        {"pause, prelude by default", 0, true, "", sys + "/提示音/提示音01.wav", "广播内容"},
        {"keep, no prelude", 1, false, "", "", framed_text},
        {"keep, prelude 2", 1, true, "2", sys + "/提示音/提示音02.wav", framed_text},
        {"entry, no prelude", 7, false, "", "", framed_text},
        {"entry, custom prelude", 7, true, "3", "/sounds/ding.wav", framed_text},
        {"entry, custom prelude without a file", 7, true, "3", "", framed_text},
        {"a prelude setting that names no sound", 7, true, "9", "", framed_text},
    };
    for (const play_case& c : cases) {
        // Clears the setting of the previous row; otherwise a row with an empty qzxx would not
        // test the default.
        QFile::remove(runtime_paths::bare_name(QStringLiteral("qelsys.ini")));
        if (!c.qzxx.isEmpty())
            set_prelude(c.qzxx, c.prelude.startsWith(QLatin1String("/sounds")) ? c.prelude : QString());
        speech.calls.clear();
        speak(c.bmid, c.ding);
        QStringList expected = {"stop", "rate 2", "volume 80", "language 1"};
        // Tells how many end reports the row needs: two with a queued prelude, one without.
        const bool queued = c.ding && c.qzxx != QLatin1String("9");
        if (queued)
            expected << QStringLiteral("wav ") + c.prelude;
        expected << QStringLiteral("play ") + c.text;
        EXPECT_EQ(speech.calls, expected) << c.name;
        EXPECT_TRUE(w->ib_broadcast) << c.name;
        // ib_ding means that a prelude is still to be finished, not merely that one was requested.
        EXPECT_EQ(w->ib_ding, queued) << c.name;
        EXPECT_EQ(w->il_bmid, c.bmid) << c.name;
        // One end report per stream ends the broadcast.
        if (queued) {
            stream_end();
            // The first report belongs to the prelude, so the broadcast must outlive it.
            EXPECT_TRUE(w->ib_broadcast) << c.name;
        }
        stream_end();
        EXPECT_FALSE(w->ib_broadcast) << c.name;
        EXPECT_FALSE(w->ib_ding) << c.name;
    }
}

TEST_F(broadcast_play_test, the_page_shows_the_running_broadcast_and_is_freed_at_its_end) {
    // Without this the voice and music pickers would have no rows to select when the broadcast
    // sets them.
    QApplication::processEvents();  // the pickers load their lists
    page().mle_content->setPlainText(QStringLiteral("操作员正在输入"));
    // Starts checked, so that the broadcast without a prelude really has to change the box, and
    // the count of 0 toggles means something.
    page().cbx_ding->setChecked(true);
    int toggles = 0;
    QObject::connect(page().cbx_ding, &QCheckBox::toggled, [&] { ++toggles; });
    // Voice scheme 3 is English, so %Name becomes the English name and replaces what the operator
    // was typing.
    w->wf_broadcast_play(QStringLiteral("%Name通知"), 3, 1, false, false);
    EXPECT_EQ(page().mle_content->toPlainText(), QStringLiteral("Model School通知"));
    EXPECT_EQ(page().dw_ddlb_vs->of_getvsid(), nlong(3));
    EXPECT_EQ(page().dw_ddlb_bm->of_getbmid(), nlong(1));
    EXPECT_FALSE(page().cbx_ding->isChecked());
    EXPECT_EQ(toggles, 0) << "set by the program, no change handler runs";
    EXPECT_TRUE(page().mle_content->isReadOnly());
    EXPECT_TRUE(enabled(page().cb_bc_stop));
    EXPECT_FALSE(enabled(page().cb_bc_play));

    stream_end();
    EXPECT_FALSE(page().mle_content->isReadOnly());
    // At the end the whole text is selected, not just the last word.
    EXPECT_EQ(selected(), QStringLiteral("Model School通知"));
    EXPECT_FALSE(enabled(page().cb_bc_stop));
    EXPECT_TRUE(enabled(page().cb_bc_play));
}

// The song has to stay paused across both streams. The prelude's end report must not resume it;
// only that of the text does.
TEST_F(broadcast_play_test, choice_0_pauses_the_song_and_resumes_it_at_the_end) {
    play_song();
    speak(0, true);
    EXPECT_EQ(ole_player().playstate(), media_player::paused);
    stream_end();  // the prelude
    EXPECT_EQ(ole_player().playstate(), media_player::paused);
    stream_end();
    EXPECT_EQ(ole_player().playstate(), media_player::playing);
    EXPECT_EQ(w->ii_bmvolume, 0);

    // A player stopped in the meantime stays stopped.
    speak(0, false);
    // Resuming applies only to a player that is still paused. One stopped during the speech must
    // not start again.
    ole_player().controls.stop();
    stream_end();
    EXPECT_EQ(ole_player().playstate(), media_player::stopped);
}

// The song plays on at 30, the volume of entry 1, and goes back to the 70 that play_song stored in
// ii_musicvolume. Its address never changes, and a single status line is expected over the whole
// run.
TEST_F(broadcast_play_test, choice_1_keeps_the_song_at_the_volume_of_entry_1) {
    play_song();
    speak(1, false);
    EXPECT_EQ(ole_player().playstate(), media_player::playing);
    EXPECT_EQ(w->ii_bmvolume, 30);
    EXPECT_EQ(ole_player().settings.volume(), 30);
    EXPECT_EQ(ole_player().url(), song);
    stream_end();
    EXPECT_EQ(ole_player().settings.volume(), 70);
    EXPECT_EQ(w->il_bmid, 0);
    EXPECT_EQ(w->ii_bmvolume, 0);
    EXPECT_EQ(player.calls, QStringList{QStringLiteral("status 播放:歌曲|GREEN")});
}

TEST_F(broadcast_play_test, an_entry_stops_the_song_and_loops_its_music_under_the_voice) {
    // The prelude decides when the music starts: without one, before the text is handed over; with
    // one, only at the prelude's end report. Until then the player is stopped and still holds the
    // song's address.
    for (const bool ding : {false, true}) {
        // Needed in each round, because the entry leaves its own address and volume in the player.
        play_song();
        player.calls.clear();
        QString url_at_play;
        // Reads the address at the very moment the text reaches the library, which a check after
        // the call could not tell apart.
        speech.on_play = [&] { url_at_play = ole_player().url(); };
        speak(7, ding);
        if (ding) {
            EXPECT_EQ(url_at_play, song) << "no music before the prelude has ended";
            EXPECT_EQ(ole_player().playstate(), media_player::stopped);
            stream_end();
        } else {
            EXPECT_EQ(url_at_play, bg()) << "music starts before the text";
        }
        EXPECT_EQ(ole_player().url(), bg());
        EXPECT_EQ(ole_player().settings.volume(), 45);
        // The high repeat count keeps a short piece going under a longer text.
        EXPECT_EQ(ole_player().settings.playcount(), 99);
        // Starting is asynchronous, so only the stopped state is ruled out here.
        EXPECT_NE(ole_player().playstate(), media_player::stopped);
        // The music is not from the playlist: the song's number is cleared and the name becomes
        // that of the entry.
        EXPECT_EQ(w->il_musicid, 0);
        EXPECT_EQ(w->is_musicname, QStringLiteral("测试背景"));
        EXPECT_EQ(player.calls, QStringList{QStringLiteral("setplayflag")});
        stream_end();
        EXPECT_EQ(ole_player().playstate(), media_player::stopped);
        EXPECT_EQ(w->il_bmid, 0);
        EXPECT_EQ(w->ii_bmvolume, 0);
    }
}

// With the file gone, address, name and player window stay untouched, but the song does not come
// back at the end: an entry stops it, and only choice 0 resumes.
TEST_F(broadcast_play_test, an_entry_without_its_file_plays_no_music_and_ends_all_the_same) {
    play_song();
    QFile::remove(bg());
    speak(7, false);
    EXPECT_EQ(ole_player().url(), song);
    EXPECT_EQ(w->is_musicname, QStringLiteral("歌曲"));
    EXPECT_TRUE(player.calls.isEmpty());
    stream_end();
    EXPECT_EQ(ole_player().playstate(), media_player::stopped);
}

TEST_F(broadcast_play_test, stop_during_the_prelude_ends_the_whole_broadcast) {
    // Choice 0: the paused song resumes.
    play_song();
    speak(0, true);
    stop_button();
    EXPECT_FALSE(w->ib_broadcast);
    EXPECT_FALSE(w->ib_ding);
    EXPECT_EQ(ole_player().playstate(), media_player::playing);
    EXPECT_TRUE(speech.calls.contains(QStringLiteral("stop")));
    // The library's late reports of the stopped streams change nothing more.
    stream_end();
    stream_end();
    EXPECT_EQ(ole_player().playstate(), media_player::playing);

    // Choice 1: the kept song gets its volume back.
    speak(1, true);
    stop_button();
    EXPECT_EQ(ole_player().settings.volume(), 70);
    EXPECT_EQ(w->il_bmid, 0);

    // An entry: no music starts, the player stays stopped.
    speak(7, true);
    stop_button();
    // The address is still the song's, which shows that stopping the prelude did not start the
    // entry's music.
    EXPECT_EQ(ole_player().url(), song);
    EXPECT_EQ(ole_player().playstate(), media_player::stopped);
    EXPECT_EQ(w->il_bmid, 0);
    EXPECT_FALSE(page().mle_content->isReadOnly());
}

TEST_F(broadcast_play_test, stop_during_the_text_ends_the_broadcast) {
    speak(7, true);
    stream_end();  // the prelude: the music starts
    // Makes sure the text phase has been reached; otherwise this would only repeat the stop during
    // the prelude.
    ASSERT_EQ(ole_player().url(), bg());
    stop_button();
    EXPECT_FALSE(w->ib_broadcast);
    EXPECT_EQ(ole_player().playstate(), media_player::stopped);
    EXPECT_EQ(w->il_bmid, 0);
}

// Stopping the speech only sends the library a stop. The broadcast, the button and the paused song
// wait for the end report, unlike the stop button, which closes everything itself.
TEST_F(broadcast_play_test, stopping_the_speech_alone_keeps_the_broadcast_until_its_end_report) {
    play_song();
    speak(0, false);
    // Starting a broadcast sends a stop of its own, which must not be counted below.
    speech.calls.clear();
    w->wf_broadcast_stop();
    EXPECT_EQ(speech.calls, QStringList{QStringLiteral("stop")});
    EXPECT_TRUE(w->ib_broadcast);
    EXPECT_TRUE(enabled(page().cb_bc_stop));
    EXPECT_EQ(ole_player().playstate(), media_player::paused);
    stream_end();
    EXPECT_FALSE(w->ib_broadcast);
    EXPECT_EQ(ole_player().playstate(), media_player::playing);
}

TEST_F(broadcast_play_test, a_missing_voice_is_reported_to_a_user_with_its_sample) {
    install_voices();  // no Cantonese
    // Points voice scheme 2 at engine 5, which is not among the installed voices.
    ASSERT_TRUE(
        test_env::run_script(sqlca(), QStringLiteral("update bc_t_vs set engineid = 5 where vsid = 2")));
    boxes.default_answer = 2;  // No
    speak(0, false, 2);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, QStringLiteral("操作提示"));
    // After No, the window plays the recorded sample of that voice instead of speaking, and no
    // broadcast begins.
    EXPECT_EQ(player.calls,
              QStringList{QStringLiteral("play 粤语女声播音引擎效果试听|%1/Music/粤语女声效果.MP3|100|1")
                              .arg(env.data_folder())});
    EXPECT_TRUE(speech.calls.isEmpty());
    EXPECT_FALSE(w->ib_broadcast);

    // A voice scheme without a row speaks with engine 0 at rate 0 and volume 0.
    speak(0, false, 99);
    // Engine 0 lies outside 1 to 5, so the voice check lets it pass and the text is still sent.
    EXPECT_EQ(speech.calls, (QStringList{"stop", "rate 0", "volume 0", "language 0", "play 广播内容"}));
}

TEST_F(broadcast_play_test, texts_are_spoken_as_plain_text) {
    const QString typed = QStringLiteral("请<silence msec=\"9000\"/>安静");
    w->wf_broadcast_play(typed, 1, 0, false, true);
    ASSERT_EQ(spoken().size(), 1);
    // The typed tag is made harmless without changing the length, so offsets reported by the
    // library still fit the text in the box, which shows exactly what was typed.
    EXPECT_EQ(spoken()[0].size(), typed.size());
    EXPECT_FALSE(spoken()[0].contains(QStringLiteral("<silence msec=\"")));
    EXPECT_EQ(page().mle_content->toPlainText(), typed);
    stream_end();

    // Over music only the program's own framing is markup.
    w->wf_broadcast_play(typed, 1, 1, false, true);
    // The count of 2 is the opening and closing silence added by the program; a typed tag let
    // through would make it 3. Index 1 is used because the first broadcast's text is still in the
    // list.
    EXPECT_EQ(spoken()[1].count(QStringLiteral("<silence msec=\"")), 2);
}

TEST_F(broadcast_play_test, a_text_the_library_refuses_ends_the_broadcast_at_once) {
    // A refused text will never report an end, so the broadcast has to close itself within the
    // call. No stream_end is sent here for that reason.
    speech.play_answer = false;
    // Begins at 10:00, the time SetUp gave the clock, so the scheduled path is tested rather than
    // a direct play call.
    add({.begin = QTime(10, 0)});
    build();
    w->ue_broadcast();
    EXPECT_FALSE(w->ib_broadcast);
    EXPECT_FALSE(w->ib_ding);
    EXPECT_EQ(bcflag(1), 0);
    EXPECT_FALSE(page().mle_content->isReadOnly());
}
