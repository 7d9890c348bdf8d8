/*
 * Checks the play-list page on the default list (taskid 0) and against a music task that takes
 * over. Each test stores songs, loads the grid, calls a handler and then compares grid, table and
 * the window's playing state, where il_musicid is the playing song and il_currow its place in the
 * sequence. A takeover in the middle of a user action is imitated by switching il_playtaskid from
 * inside a message box or file dialog.
 */
#include <QLabel>

#include "music_fixture.h"
#include "pages/musicpages/bc_page_player.h"

namespace {

class playlist_test : public music_test {
  protected:
    bc_page_player& page() { return *pages->player; }
    // Songs a and b share order 5, so a move cannot simply swap two numbers. The favourite has the
    // lowest order and would come first if the list wrongly included it.
    void three_songs() {
        add_song(0, QStringLiteral("a"), 5);
        add_song(0, QStringLiteral("b"), 5);
        add_song(0, QStringLiteral("c"), 9);
        add_song(0, QStringLiteral("收藏"), 1, 100, 1);
        reload();
    }
    // Answers every question with Yes, after `meanwhile` has run (the timer acting while the box is up).
    void answer_questions_after(std::function<void()> meanwhile) {
        // Takes over the answering of boxes, so it records each call itself to keep boxes.last()
        // usable. The hook runs for questions only, not for the refusal that follows; the 1
        // returned stands for Yes.
        set_message_box_responder([this, meanwhile](const message_box_call& c) {
            boxes.calls.push_back(c);
            if (c.icon == mb_icon::question && meanwhile)
                meanwhile();
            return 1;
        });
    }
};

TEST_F(playlist_test, AMoveRenumbersTheShownOrderAndPlayGoesOnAfterThePlayingSong) {
    three_songs();
    ASSERT_EQ(names(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Song b plays in row 2. Moving a down gives b, a, c with orders 1, 2, 3, so b is now in row 1
    // and il_currow has to follow it.
    playing(QStringLiteral("b"));
    list().setrow(1);
    page().cb_player_down_clicked();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("b:1"), QStringLiteral("a:2"), QStringLiteral("c:3")}));
    EXPECT_EQ(list().getrow(), 2);
    EXPECT_EQ(w->il_currow, 1) << "the next song is the one after b";

    page().cb_player_up_clicked();  // a back to the top
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a:1"), QStringLiteral("b:2"), QStringLiteral("c:3")}));
    page().cb_player_up_clicked();  // already first: nothing
    EXPECT_TRUE(boxes.calls.empty());
    // Empties the grid without touching the table, so there is no current row and the handler has
    // to ask for one.
    list().reset();
    page().cb_player_down_clicked();
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_EQ(boxes.last().text, QStringLiteral("请选择您要下移的歌曲！"));
}

TEST_F(playlist_test, DeletingOneSongMovesTheSequenceWithThePlayingSong) {
    struct row {
        int deleted;  // row deleted, b (row 2) playing, il_currow 2
        int currow;
        bool stopped;
    };
    // With b playing in row 2, deleting row 1 moves b up, so il_currow becomes 1. Deleting b
    // itself stops it and also gives 1, so that c, now in row 2, comes next. Deleting row 3
    // changes nothing before b, and il_currow stays 2.
    for (const row& r : {row{1, 1, false}, row{2, 1, true}, row{3, 2, false}}) {
        // Clears the favourites too; three_songs() puts one back, so the count of 1 at the end
        // holds in each round.
        sql(QStringLiteral("delete from bc_t_playlist"));
        three_songs();
        playing(QStringLiteral("b"));
        w->il_currow = 2;
        list().setrow(r.deleted);
        boxes.calls.clear();
        page().ue_music_deletesingle();
        EXPECT_TRUE(boxes.calls.front().text.startsWith(QStringLiteral("您确定删除歌曲："))) << r.deleted;
        EXPECT_EQ(list().rowcount(), 2) << r.deleted;
        EXPECT_EQ(w->il_currow, r.currow) << r.deleted;
        EXPECT_EQ(w->il_musicid == 0, r.stopped) << r.deleted;
        EXPECT_EQ(db_value(QStringLiteral("select count(*) from bc_t_playlist where hotflag = 1")).toInt(),
                  1);
    }
}

TEST_F(playlist_test, DeletingEverythingLeavesFavouritesAndStopsThePlayingSongOutsideABroadcast) {
    three_songs();
    playing(QStringLiteral("c"));
    w->ib_broadcast = true;
    page().ue_music_deleteall();
    EXPECT_EQ(boxes.calls.front().text, QStringLiteral("确定要删除全部歌曲列表吗?"));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("hotflag = 1")), QStringList{QStringLiteral("收藏:1")});
    EXPECT_NE(w->il_musicid, 0) << "during a broadcast the song goes on";

    // The list is filled again because the first half emptied it. Now no broadcast is on, so
    // deleting the playing song has to reset il_musicid to 0.
    three_songs();
    playing(QStringLiteral("a"));
    w->ib_broadcast = false;
    page().ue_music_deleteall();
    EXPECT_EQ(w->il_musicid, 0);
}

TEST_F(playlist_test, AMusicTaskBecomingCurrentUnderAQuestionOrDialogChangesNothingOfItsList) {
    three_songs();
    add_song(5, QStringLiteral("任务歌"), 1);
    sql(
        QStringLiteral("insert into bc_t_playtask (taskid, taskname, taskvolume, playmode, stopflag) values "
                       "(5, '课间', 100, 1, 0)"));
    // The reload matters: under the open question the grid now shows the task's song, so row 1 no
    // longer means the song the user was asked about.
    const auto task_becomes_current = [this] {
        w->il_playtaskid = 5;
        reload();
    };
    answer_questions_after(task_becomes_current);
    list().setrow(1);
    page().ue_music_deletesingle();
    EXPECT_EQ(boxes.last().text, QStringLiteral("当前有歌曲任务正在执行，不能删除！"));
    EXPECT_EQ(stored(QStringLiteral("taskid = 5")), QStringList{QStringLiteral("任务歌:1")});

    w->il_playtaskid = 0;
    reload();
    page().ue_music_deleteall();
    EXPECT_EQ(stored(QStringLiteral("taskid = 5")), QStringList{QStringLiteral("任务歌:1")});
    // The default list must be whole as well: the confirmed delete may touch neither list after
    // the switch.
    EXPECT_EQ(stored().size(), 3);

    // The step before left task 5 current, so the default list is made current and loaded again
    // before the next takeover.
    w->il_playtaskid = 0;
    reload();
    next_files = {sound(QStringLiteral("new.wav"))};
    on_dialog = task_becomes_current;
    page().ue_music_addfile();
    EXPECT_EQ(boxes.last().text, QStringLiteral("当前有歌曲任务正在执行，不能添加！"));
    EXPECT_EQ(stored(QStringLiteral("taskid = 5")), QStringList{QStringLiteral("任务歌:1")});
}

TEST_F(playlist_test, AMusicTasksListIsInItsPlayOrderAfterEveryLoadWhateverHeaderWasClicked) {
    for (int i : {1, 2, 3})
        add_song(5, QStringLiteral("任务歌%1").arg(i), i);
    w->il_playtaskid = 5;
    reload();
    const QStringList play_order = {QStringLiteral("任务歌1"), QStringLiteral("任务歌2"),
                                    QStringLiteral("任务歌3")};
    ASSERT_EQ(names(), play_order);
    // One click sorts by volume, the next by name and the third reverses the name order, which
    // puts song 3 on top.
    for (const char* caption : {"playvolume_t", "musicname_t", "musicname_t"})
        list().clicked(0, 0, 0, QString::fromLatin1(caption));
    ASSERT_EQ(names().first(), QStringLiteral("任务歌3")) << "sorted by the header clicked";
    reload();
    EXPECT_EQ(names(), play_order);
}

TEST_F(playlist_test, AddedSongsFollowTheHighestOrderAndTheLastIsSelected) {
    add_song(0, QStringLiteral("a"), 3);
    add_song(0, QStringLiteral("b"), 8);
    reload();
    QDir().mkpath(env.data_folder() + QStringLiteral("/tree/Live.mp3"));  // a folder named like a song
    sound(QStringLiteral("tree/x.wav"));
    sound(QStringLiteral("tree/sub/Y.WAV"));
    sound(QStringLiteral("tree/readme.txt"));
    page().wf_getfile(env.data_folder() + QStringLiteral("/tree"));
    // Two rows were there and two are added: x.wav, and Y.WAV from the subfolder despite its
    // capitals. The text file and the folder called Live.mp3 are passed over.
    EXPECT_EQ(list().rowcount(), 4);
    // wf_getfile only appends to the grid. Dropping the change marks and loading again discards
    // those rows, so the next save does not store them.
    list().resetupdate();
    reload();

    next_files = {sound(QStringLiteral("one.wav")), sound(QStringLiteral("two.wav"))};
    page().ue_music_addfile();
    // The highest order is 8, so the new songs get 9 and 10. The gap between 3 and 8 stays, as
    // adding files does not renumber.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a:3"), QStringLiteral("b:8"), QStringLiteral("one:9"),
                                     QStringLiteral("two:10")}));
    EXPECT_EQ(list().getrow(), list().rowcount());
    EXPECT_EQ(dialogs.last(), QStringLiteral("请选择歌曲文件"));
}

TEST_F(playlist_test, TheRelativeVolumeScalesThePlayingSongUnlessABroadcastKeepsIt) {
    add_song(0, QStringLiteral("a"), 1, 80);
    reload();
    playing(QStringLiteral("a"));
    handlers.push_back([](QWidget* win) { close_with_return(win, QStringLiteral("50")); });
    page().cb_player_setvolume_clicked();
    EXPECT_EQ(db_value(QStringLiteral("select taskvolume from bc_t_playtask where taskid = 0")).toInt(), 50);
    EXPECT_EQ(w->ii_relativevolume, 50);
    // The song's own volume is scaled by the relative one: 80 * 50 / 100 = 40, both in the window
    // and in the player.
    EXPECT_EQ(w->ii_musicvolume, 40);
    EXPECT_EQ(w->ole_player->settings.volume(), 40);

    // With il_bmid set, the new relative volume of 100 is taken over, but the playing song stays
    // at 40 instead of going back to 80.
    w->il_bmid = 1;
    handlers.push_back([](QWidget* win) { close_with_return(win, QStringLiteral("100")); });
    page().cb_player_setvolume_clicked();
    EXPECT_EQ(w->ii_relativevolume, 100);
    EXPECT_EQ(w->ii_musicvolume, 40);

    // Both handlers are used up, so the fixture closes the window with an empty string and the old
    // value must remain.
    page().cb_player_setvolume_clicked();  // cancelled
    EXPECT_EQ(w->ii_relativevolume, 100);
}

TEST_F(playlist_test, ThePlayModeIsStoredAndPutBackWhenNoRowTookIt) {
    reload();
    // 7 is not one of the modes the button switches between; a click leads back to 1, and the next
    // one to 0.
    w->ii_playmode = 7;
    page().cb_player_playmode_clicked();
    EXPECT_EQ(w->ii_playmode, 1);
    EXPECT_EQ(w->st_playmode->text(), QStringLiteral("顺序"));
    EXPECT_EQ(db_value(QStringLiteral("select playmode from bc_t_playtask where taskid = 0")).toInt(), 1);
    page().cb_player_playmode_clicked();
    EXPECT_EQ(db_value(QStringLiteral("select playmode from bc_t_playtask where taskid = 0")).toInt(), 0);

    // Without this row the update succeeds but changes nothing. The mode must then return from 1
    // to 0, and the caption with it, so that the window shows no mode that was not stored.
    sql(QStringLiteral("delete from bc_t_playtask where taskid = 0"));
    page().cb_player_playmode_clicked();
    EXPECT_EQ(w->ii_playmode, 0);
    EXPECT_EQ(w->st_playmode->text(), QStringLiteral("随机"));
}

TEST_F(playlist_test, DoubleClickPlaysAtOnceButNeverATimedSongOrDuringABell) {
    add_song(0, QStringLiteral("a"), 1);
    add_song(0, QStringLiteral("b"), 2);
    // A playtime is what makes b a timed song; a has none and can be started by hand.
    sql(QStringLiteral("update bc_t_playlist set playtime = ? where musicname = 'b'"),
        {bind_time(QTime(10, 0))});
    reload();
    // The same row is tried again after the bell flag is cleared, so only the flag can explain why
    // nothing played here.
    w->ib_ling = true;
    page().dw_playlist_doubleclicked(1);
    EXPECT_EQ(w->il_musicid, 0);
    w->ib_ling = false;
    page().dw_playlist_doubleclicked(2);
    EXPECT_EQ(boxes.last().text, QStringLiteral("此歌曲为定时播放歌曲,不可手工切换!"));
    EXPECT_EQ(w->il_musicid, 0);
    page().dw_playlist_doubleclicked(1);
    EXPECT_EQ(w->il_musicid, id_of(QStringLiteral("a")));
    EXPECT_EQ(w->il_currow, 1);
}

}  // namespace
