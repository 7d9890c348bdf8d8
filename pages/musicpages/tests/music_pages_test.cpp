/*
 * Calls the button handlers of the favourites, music-task and library pages and compares the grids
 * with the stored rows. Failed deletes are produced by database triggers that a test adds and
 * later drops, which shows both the rollback and that nothing is left waiting for the next save.
 * One test needs no page at all: it loads two lists through a bare datastore and watches the row
 * count grow. Button states that depend on posted events are checked only after settle().
 */
#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QTimer>

#include "foundation/bc_o_ddlb_musicclass.h"
#include "mainwindow/shell/tabpage_hotlist.h"
#include "mainwindow/shell/tabpage_music.h"
#include "mainwindow/shell/tabpage_playtask.h"
#include "music_fixture.h"
#include "pages/musicpages/bc_d_musicpages.h"
#include "pages/musicpages/bc_page_hotlist.h"
#include "pages/musicpages/bc_page_music.h"
#include "pages/musicpages/bc_page_playtask.h"
#include "windows/musictasks/bc_d_view_playlist.h"

namespace {

class music_pages_test : public music_test {
  protected:
    tabpage_hotlist& hot() { return *w->tab_m->tabpage_hotlist; }
    tabpage_playtask& tasks() { return *w->tab_m->tabpage_playtask; }
    tabpage_music& library() { return *w->tab_m->tabpage_music; }
    // The trigger aborts the delete of any row in the table, so the page sees a real database
    // error. Its name contains the table, and allow_deletes must be given the same one.
    void refuse_deletes(const char* table) {
        sql(QStringLiteral("create trigger refuse_%1 before delete on %1 begin select raise(abort, 'refused'); end")
                .arg(QString::fromLatin1(table)));
    }
    void allow_deletes(const char* table) { sql(QStringLiteral("drop trigger refuse_%1").arg(QString::fromLatin1(table))); }
};

// Both songs added first have order 1, which shows that favourites count their order separately:
// the new ones get 2 and 3 although the play list also uses 1. The file name becomes the song name
// without extension and outer blanks.
TEST_F(music_pages_test, FavouritesAreAddedAsTheirOwnRowsAndARefusedRemoveIsNeverCarriedOutLater) {
    add_song(0, QStringLiteral("列表歌"), 1);
    add_song(0, QStringLiteral("老收藏"), 1, 100, 1);
    trigger_event(hot().dw_hotlist, "ue_retrieve");
    next_files = {sound(QStringLiteral("  晨曲.wav")), sound(QStringLiteral("暮歌.wav"))};
    pages->hotlist->cb_hotlist_add_clicked();
    EXPECT_EQ(stored(QStringLiteral("hotflag = 1")),
              (QStringList{QStringLiteral("老收藏:1"), QStringLiteral("晨曲:2"), QStringLiteral("暮歌:3")}));
    bc_o_dw& list = *hot().dw_hotlist;
    EXPECT_EQ(list.getitemstring(list.getrow(), QStringLiteral("musicname")).value_or(QString()), QStringLiteral("暮歌"));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("列表歌:1")}) << "favourites stay out of the play list";

    refuse_deletes("bc_t_playlist");
    list.setrow(1);
    pages->hotlist->cb_hotlist_remove_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("删除歌曲失败!"));
    EXPECT_EQ(list.rowcount(), 3);
    // With deletes allowed again, a delete still pending in the grid would go through with the
    // next save. Three favourites plus the new one must give 4; a late delete would give 3.
    allow_deletes("bc_t_playlist");
    next_files = {sound(QStringLiteral("新歌.wav"))};
    pages->hotlist->cb_hotlist_add_clicked();
    EXPECT_EQ(db_value(QStringLiteral("select count(*) from bc_t_playlist where hotflag = 1")).toInt(), 4);
}

TEST_F(music_pages_test, TheFavouritesAndAMusicTasksSongsLoadInStepsWithTheTimersRunning) {
    // A step of every 256 rows, however fast the machine.
    const qint64 step_was = datastore::set_load_step_ms(0);
    // Numbers 1 to 1200 are shared out by parity: even ones become favourites (taskid 0, hotflag
    // 1), odd ones songs of task 3 (hotflag 0). Each list therefore has 600 rows, more than two
    // steps of 256.
    sql(QStringLiteral(
        "insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtimes, playvolume, "
        "hotflag) with recursive n(i) as (select 1 union all select i + 1 from n where i < 1200) "
        "select case when i % 2 = 0 then 0 else 3 end, 'song ' || i, i, '/m/' || i || '.mp3', 1, "
        "100, 1 - i % 2 from n"));
    const struct {
        const char* name;
        dw_object object;
        QVariantList arguments;
    } cases[] = {
        {"the favourites", bc_d_brow_hotlist(), {}},
        {"a music task's songs", bc_d_view_playlist(), {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        datastore songs(c.object);
        songs.settransobject(sqlca());
        std::vector<long> seen;
        QTimer timer;
        // A timer with interval 0 fires whenever events are processed. A count strictly between 0
        // and 600 can only be seen if that happens in the middle of retrieve().
        QObject::connect(&timer, &QTimer::timeout, [&] { seen.push_back(songs.rowcount()); });
        timer.start(0);
        EXPECT_EQ(songs.retrieve(c.arguments), 600);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](long n) { return n > 0 && n < 600; }))
            << "timers ran while the songs came in";
    }
    // The step is a static setting shared by every datastore in the process, so the old value is
    // put back for the tests that follow.
    datastore::set_load_step_ms(step_was);
}

TEST_F(music_pages_test, AMusicTaskAndItsSongsAreDeletedTogetherOrNotAtAll) {
    // The task runs from 1 to 31 March while the end date picked below is 13 March, so it is
    // listed although it ends after the range.
    sql(QStringLiteral("insert into bc_t_playtask (taskid, taskname, taskbegdate, taskenddate, taskbegtime, taskendtime, "
                       "taskvolume, playmode, stopflag) values (3, '午间', ?, ?, ?, ?, 100, 1, 0)"),
        {bind_date(QDate(2024, 3, 1)), bind_date(QDate(2024, 3, 31)), bind_time(QTime(12, 0)), bind_time(QTime(13, 0))});
    add_song(3, QStringLiteral("午间1"), 1);
    add_song(3, QStringLiteral("午间2"), 2);
    tasks().dp_end->setDate(QDate(2024, 3, 13));
    trigger_event(tasks().dw_playtask, "ue_retrieve");
    settle();
    ASSERT_EQ(tasks().dw_playtask->rowcount(), 1) << "task 0 is never listed";
    EXPECT_EQ(tasks().cb_playtask_stop->text(), QStringLiteral("停止任务"));

    // Only the task's row is refused, not its songs. That both songs are still there shows that
    // their delete was undone together with the failed one.
    refuse_deletes("bc_t_playtask");
    pages->playtask->cb_playtask_delete_clicked();
    EXPECT_EQ(db_value(QStringLiteral("select count(*) from bc_t_playlist where taskid = 3")).toInt(), 2);
    EXPECT_EQ(tasks().dw_playtask->rowcount(), 1) << "a task still stored stays listed";

    allow_deletes("bc_t_playtask");
    // Given a value first, so that finding it empty after the delete proves the handler cleared
    // it.
    w->is_refreshflag = QStringLiteral("20240306");
    settle();
    ASSERT_TRUE(tasks().cb_playtask_stop->isEnabled());
    pages->playtask->cb_playtask_delete_clicked();
    EXPECT_EQ(db_value(QStringLiteral("select count(*) from bc_t_playlist where taskid = 3")).toInt(), 0);
    EXPECT_EQ(db_value(QStringLiteral("select count(*) from bc_t_playtask where taskid = 3")).toInt(), 0);
    EXPECT_TRUE(w->is_refreshflag.isEmpty());
    // The button is switched off by a posted event, so the events have to run before it is
    // checked.
    settle();
    EXPECT_EQ(tasks().dw_playtask->rowcount(), 0);
    EXPECT_FALSE(tasks().cb_playtask_stop->isEnabled()) << "no task is left to start or stop";
}

TEST_F(music_pages_test, TheLibraryPageAppendsASongOnceWhateverItsPathHolds) {
    // Quotes, percent sign and underscore have a meaning in SQL text or in LIKE patterns, so the
    // check for a song already in the list must compare the path as plain data.
    const QString path = sound(QStringLiteral("It's a \"song\" %_.wav"));
    sql(QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                       "values ('引号歌', 1, ?, 70, 1)"),
        {path});
    add_song(0, QStringLiteral("已有"), 4);
    reload();
    library().dw_ddlb_musicclass->of_refresh();
    trigger_event(library().dw_musiclist, "ue_retrieve");
    ASSERT_EQ(library().dw_musiclist->rowcount(), 1);

    pages->music->cb_music_addtotask_clicked();
    // The existing song went from order 4 to 1: adding from the library renumbers the list, unlike
    // adding files, which leaves gaps as they are.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("已有:1"), QStringLiteral("引号歌:2")}));
    EXPECT_EQ(db_value(QStringLiteral("select playvolume from bc_t_playlist where musicname = '引号歌'")).toInt(), 70);
    pages->music->cb_music_addtotask_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("歌曲已经在当前播放任务中！"));
    EXPECT_EQ(stored().size(), 2);

    w->il_playtaskid = 5;
    // Emptied so that the count below covers this click alone: one box, the refusal, and no
    // question before it.
    boxes.calls.clear();
    pages->music->cb_music_addtotask_clicked();
    ASSERT_EQ(boxes.calls.size(), 1u) << "refused before the question";
    EXPECT_EQ(boxes.last().text, QStringLiteral("当前有歌曲任务正在执行，不能添加！"));
}

TEST_F(music_pages_test, PickingAClassListsItsSongsAtOnce) {
    sql(QStringLiteral("insert into bc_t_musicclass (classid, classname, classorder) values (1, '校歌', 1)"));
    // The second song belongs to class 2, which has no row in bc_t_musicclass; it is still listed
    // as long as no class is picked.
    for (const auto& [name, cls] : {std::pair{"校歌一", 1}, std::pair{"流行", 2}})
        sql(QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                           "values (?, 1, ?, 70, ?)"),
            {QString::fromUtf8(name), sound(QString::fromUtf8(name) + QStringLiteral(".wav")), cls});
    library().dw_ddlb_musicclass->of_refresh();
    trigger_event(library().dw_musiclist, "ue_retrieve");
    settle();
    ASSERT_EQ(library().dw_musiclist->rowcount(), 2);
    auto* picker = library().dw_ddlb_musicclass->findChild<QComboBox*>();
    ASSERT_NE(picker, nullptr);
    // One step down leaves the entry that lists all songs and reaches the only class. The key goes
    // to the inner combo box, as it would from a user, with no focus change afterwards.
    QTest::keyClick(picker, Qt::Key_Down);
    settle();
    ASSERT_EQ(library().dw_musiclist->rowcount(), 1) << "the list follows the pick, before any Tab";
    EXPECT_EQ(library().dw_musiclist->getitemstring(1, QStringLiteral("musicname")), nstring(QStringLiteral("校歌一")));
}

TEST_F(music_pages_test, InsertingASongAsksFirstAndIsRefusedDuringABroadcast) {
    const QString path = sound(QStringLiteral("插播.wav"));
    sql(QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                       "values ('插播', 1, ?, 60, 1)"),
        {path});
    library().dw_ddlb_musicclass->of_refresh();
    trigger_event(library().dw_musiclist, "ue_retrieve");
    w->ib_broadcast = true;
    pages->music->cb_music_nowplay_clicked();
    // The first box is the question and the last the refusal, so the broadcast is checked after
    // the answer, which also covers one that starts while the question is open.
    EXPECT_EQ(boxes.calls.front().text, QStringLiteral("确定立即插播当前歌曲吗？"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统正在进行播音不可插播歌曲！"));
    w->ib_broadcast = false;
    pages->music->cb_music_nowplay_clicked();
    EXPECT_EQ(w->is_musicpath, path);
    EXPECT_EQ(w->is_musicname, QStringLiteral("插播"));
}

}  // namespace
