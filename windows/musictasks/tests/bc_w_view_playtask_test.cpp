// The music-task window: a new task's key and defaults, the save's checks, the task and its songs
// stored together or not at all, a task gone meanwhile, view mode and the close question.
#include <QPushButton>

#include "app/globals.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_parm.h"
#include "platform/sql/transaction.h"
#include "windows/musictasks/bc_w_view_playtask.h"
#include "windows/musictasks/tests/musictasks_fixture.h"

namespace {

// Opens the task window on the test database and reads back what it stored. The helpers cover the
// steps the tests share: opening in a given mode, listing a song and reading one column of a task.
class playtask_window : public musictasks_fixture {
  protected:
    // parm holds the mode, "N" for new, "E" for edit or "V" for view, followed by the task's key
    // for the last two. The window lives only for this call, so a test copies what it needs, such
    // as the title, from within `inside`. The result is the window's answer.
    QString open_task(const QStringList& parm, std::function<void(bc_w_view_playtask&)> inside) {
        bc_w_view_playtask w;
        return open<bc_w_view_playtask>(w, make_parm(parm), [inside](bc_w_view_playtask& w) {
            flush();
            inside(w);
        });
    }
    // A song row at the end of the list, as the add commands make it.
    static void list_song(bc_w_view_playtask& w, const QString& name) {
        // The new row's number also serves as the song's order, so the first song gets 1 and the
        // second 2. No task key is set here; the save has to supply it.
        const long r = w.dw_2->insertrow(0);
        w.dw_2->setitem(r, QStringLiteral("musicname"), name);
        w.dw_2->setitem(r, QStringLiteral("musicpath"),
                        QStringLiteral("/songs/") + name + QStringLiteral(".mp3"));
        w.dw_2->setitem(r, QStringLiteral("musicorder"), qint64(r));
        w.dw_2->setitem(r, QStringLiteral("playtimes"), 1);
        w.dw_2->setitem(r, QStringLiteral("playvolume"), 100);
        w.dw_2->setitem(r, QStringLiteral("hotflag"), 0);
    }
    // Gives an invalid QVariant when the task has no row, which the tests use to show that nothing
    // was stored. The column name is put into the text because SQL can bind values but not names.
    QVariant task_value(qint32 id, const char* column) {
        return value(QStringLiteral("select %1 from bc_t_playtask where taskid = %2")
                         .arg(QString::fromLatin1(column))
                         .arg(id));
    }
};

// The empty table has to come first, since the tasks added for the second pass stay. Without tasks
// the key is 1; with keys 0 to 5 stored it is the largest plus one, 6.
TEST_F(playtask_window, a_new_task_gets_the_next_key_and_the_defaults_and_cancels_without_a_question) {
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        if (filled)
            for (qint32 id = 0; id <= 5; ++id)
                add_task(id);
        boxes.calls.clear();
        QString title;
        const QString answer = open_task({QStringLiteral("N")}, [&](bc_w_view_playtask& w) {
            title = w.windowTitle();
            pqx_o_dw* f = w.dw_1;
            // value_or(-1) turns a null into a plain mismatch, as -1 is no expected value in these
            // checks.
            EXPECT_EQ(f->getitemnumber(1, QStringLiteral("taskid")).value_or(-1), filled ? 6 : 1);
            EXPECT_EQ(*f->getitemdatetime(1, QStringLiteral("taskbegdate")),
                      QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
            // Seven days after the begin date.
            EXPECT_EQ(*f->getitemdatetime(1, QStringLiteral("taskenddate")),
                      QDateTime(QDate(2024, 3, 13), QTime(0, 0)));
            // Times of day are carried as date-times on 1900-01-01, the same day the stored times
            // use.
            EXPECT_EQ(*f->getitemdatetime(1, QStringLiteral("taskbegtime")),
                      QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
            EXPECT_EQ(*f->getitemdatetime(1, QStringLiteral("taskendtime")),
                      QDateTime(QDate(1900, 1, 1), QTime(23, 59)));
            EXPECT_EQ(f->getitemnumber(1, QStringLiteral("taskvolume")).value_or(-1), 60);
            EXPECT_EQ(f->getitemnumber(1, QStringLiteral("playmode")).value_or(-1), 1);
            EXPECT_EQ(f->getitemnumber(1, QStringLiteral("stopflag")).value_or(-1), 0);
            for (int d = 1; d <= 7; ++d)
                EXPECT_EQ(f->getitemnumber(1, QStringLiteral("week%1flag").arg(d)).value_or(-1), 1);
            EXPECT_EQ(w.dw_2->rowcount(), 0);
            // Setting the defaults must not count as an edit, or the cancel below would ask about
            // unsaved changes.
            EXPECT_FALSE(w.ib_edit);
            w.cb_cancel->click();
        });
        EXPECT_EQ(answer, "");
        EXPECT_EQ(title, "增加歌曲任务");
        EXPECT_TRUE(boxes.calls.empty());
        // Cancelling writes nothing: the count is still that of the tasks added above.
        EXPECT_EQ(value(QStringLiteral("select count(*) from bc_t_playtask")).toInt(), filled ? 6 : 0);
    }
}

// The row "dates" has its times reversed as well, yet only the date message may appear, which
// shows that the dates are checked first. Equal ends are allowed. Empty dates pass, while an empty
// time is refused with the name of its field.
TEST_F(playtask_window, the_save_checks_the_name_then_the_dates_then_the_times) {
    const QDateTime day(QDate(2024, 3, 6), QTime(0, 0));
    const QDateTime nine(QDate(1900, 1, 1), QTime(9, 0));
    const struct {
        const char* label;
        QString name;
        QDateTime begdate, enddate, begtime, endtime;
        QString refusal;  // empty: saved
    } cases[] = {
        {"no name", QString(), day, day, nine, nine, QStringLiteral("字段:任务名称：,没有输入数据,请输入!")},
        {"dates", QStringLiteral("课间"), day.addDays(1), day, nine.addSecs(60), nine,
         QStringLiteral("开始日期大于结束日期！")},
        {"times", QStringLiteral("课间"), day, day.addDays(1), nine.addSecs(60), nine,
         QStringLiteral("开始时间大于结束时间！")},
        {"equal ends", QStringLiteral("课间"), day, day, nine, nine, QString()},
        {"empty dates", QStringLiteral("课间"), {}, {}, nine, nine, QString()},
        {"an empty time is named", QStringLiteral("课间"), day, day, QDateTime(), nine,
         QStringLiteral("字段:开始时间：,没有输入数据,请输入!")},
    };
    // Read from each new window, because a saved case raises the next key. The first three cases
    // are refused and see key 1, "equal ends" stores 1, "empty dates" stores 2, and the last case
    // is offered 3.
    qint32 key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.calls.clear();
        const QString answer = open_task({QStringLiteral("N")}, [&](bc_w_view_playtask& w) {
            pqx_o_dw* f = w.dw_1;
            key = qint32(f->getitemnumber(1, QStringLiteral("taskid")).value_or(0));
            f->setitem(1, QStringLiteral("taskname"), c.name);
            // An invalid QDateTime has to become an empty QVariant to clear the column; wrapped as
            // it is, it would make a QVariant that still counts as valid.
            for (const auto& [column, v] : {std::pair{"taskbegdate", c.begdate},
                                            {"taskenddate", c.enddate},
                                            {"taskbegtime", c.begtime},
                                            {"taskendtime", c.endtime}})
                f->setitem(1, QString::fromLatin1(column), v.isValid() ? QVariant(v) : QVariant());
            w.cb_save->click();
        });
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(answer, "T");
            EXPECT_EQ(task_value(key, "taskname").toString(), c.name);
            EXPECT_TRUE(boxes.calls.empty());
            continue;
        }
        EXPECT_EQ(answer, "(left open)");
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.last().text, c.refusal);
        // Two kinds of refusal are told apart by their title: a missing entry, whose text begins
        // with the field, comes under "提示", and a wrong order of dates or times under the system
        // name.
        EXPECT_EQ(boxes.last().title,
                  c.refusal.startsWith(QStringLiteral("字段:")) ? QStringLiteral("提示") : gs_sysname);
        EXPECT_FALSE(task_value(key, "taskid").isValid()) << "nothing written";
    }
}

// The refused song insert comes after valid task data, so the task row must be rolled back with
// the songs. The second half does the same with an edit: a new name and a deleted song, where the
// delete is refused.
TEST_F(playtask_window, the_task_and_its_songs_are_stored_together_or_not_at_all) {
    refuse(QStringLiteral("insert"), QStringLiteral("bc_t_playlist"));
    QString second;
    const QString first = open_task({QStringLiteral("N")}, [&](bc_w_view_playtask& w) {
        w.dw_1->setitem(1, QStringLiteral("taskname"), QStringLiteral("午间"));
        list_song(w, QStringLiteral("甲"));
        list_song(w, QStringLiteral("乙"));
        w.cb_save->click();
        EXPECT_EQ(opened_windows.back(), "pqx_w_dberror");
        // Asked while the window is still open, between the two saves, so a task row left by the
        // first one would show here.
        EXPECT_FALSE(task_value(1, "taskid").isValid()) << "the task row went back with the songs";
        sql(QStringLiteral("drop trigger refuse_insert_bc_t_playlist"));
        // The same window saves again: the task is inserted once, the songs with it.
        boxes.calls.clear();
        // Works only if the failed save left the task and song rows marked as new. Had they been
        // marked as stored, this save would have nothing to insert.
        w.cb_save->click();
        // Taken right after the click, because the answer alone does not tell which of the two
        // saves closed the window.
        second = w.isVisible() ? QStringLiteral("open") : QStringLiteral("closed");
    });
    EXPECT_EQ(first, "T");
    EXPECT_EQ(second, "closed");
    EXPECT_EQ(task_value(1, "taskname").toString(), "午间");
    EXPECT_EQ(stored(1, "musicname"), (QStringList{"甲", "乙"}));
    EXPECT_EQ(stored(1, "musicorder"), (QStringList{"1", "2"}));
    // list_song sets no task key, so both values come from the save.
    EXPECT_EQ(stored(1, "taskid"), (QStringList{"1", "1"}));

    // An edit whose song delete fails keeps the task's stored name too.
    refuse(QStringLiteral("delete"), QStringLiteral("bc_t_playlist"));
    // The trigger now refuses deletes. The changed name must not reach the table although the task
    // row itself could be updated, and the window stays open with the operator's changes.
    EXPECT_EQ(open_task({QStringLiteral("E"), QStringLiteral("1")},
                        [&](bc_w_view_playtask& w) {
                            w.dw_1->setitem(1, QStringLiteral("taskname"), QStringLiteral("改名"));
                            w.dw_2->deleterow(1);
                            w.cb_save->click();
                        }),
              "(left open)");
    EXPECT_EQ(task_value(1, "taskname").toString(), "午间");
    EXPECT_EQ(stored(1, "musicname"), (QStringList{"甲", "乙"}));
}

// Two ways for a task to be gone: key 7 was not stored when the window opened, while task 3 is
// deleted after it was loaded. Both end with the same message and an open window.
TEST_F(playtask_window, a_task_that_is_gone_is_never_saved) {
    // Gone before the window opened: saving is off and the operator is told.
    EXPECT_EQ(open_task({QStringLiteral("E"), QStringLiteral("7")},
                        [&](bc_w_view_playtask& w) {
                            EXPECT_FALSE(w.cb_save->isEnabled());
                            // Called directly because a click on a disabled button does nothing;
                            // the save itself has to refuse as well.
                            w.ue_save();
                        }),
              "(left open)");
    // An ASSERT, because front() needs at least one recorded message.
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_EQ(boxes.calls.front().text, "此记录已经不存在,不能保存!");

    // Deleted while the window was open: its songs would be stored for nothing.
    add_task(3);
    boxes.calls.clear();
    EXPECT_EQ(open_task({QStringLiteral("E"), QStringLiteral("3")},
                        [&](bc_w_view_playtask& w) {
                            sql(QStringLiteral("delete from bc_t_playtask where taskid = 3"));
                            // Only the song list changes. The task form has no change of its own
                            // whose update could fail, so the save must look for the task row
                            // itself.
                            list_song(w, QStringLiteral("丙"));
                            w.cb_save->click();
                        }),
              "(left open)");
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_EQ(boxes.calls.front().text, "此记录已经不存在,不能保存!");
    // A stored song would belong to no task.
    EXPECT_EQ(value(QStringLiteral("select count(*) from bc_t_playlist")).toInt(), 0);
}

// Song 乙 carries the favourite flag, the last argument of add_line, and must be missing from the
// list although it has the same task key.
TEST_F(playtask_window, view_mode_offers_only_cancel_and_never_asks) {
    add_task(2, QStringLiteral("放学"));
    add_line(2, QStringLiteral("甲"), 1);
    add_line(2, QStringLiteral("乙"), 2, {}, 1);  // a favourite is never in a task's list
    QString title;
    EXPECT_EQ(open_task({QStringLiteral("V"), QStringLiteral("2")},
                        [&](bc_w_view_playtask& w) {
                            title = w.windowTitle();
                            EXPECT_EQ(column(w.dw_2, "musicname"), QStringList{"甲"});
                            EXPECT_TRUE(w.dw_1->of_getreadonly());
                            // The casts give the list a single element type, which the loop needs
                            // if the buttons differ in class.
                            for (QPushButton* b :
                                 {(QPushButton*)w.cb_save, (QPushButton*)w.cb_add, (QPushButton*)w.cb_delete,
                                  (QPushButton*)w.cb_edit, (QPushButton*)w.cb_find, (QPushButton*)w.cb_up,
                                  (QPushButton*)w.cb_down, (QPushButton*)w.cb_volume})
                                EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
                            // Calls the save past its disabled button. In view mode it must
                            // neither show a message nor close the window with "T": the answer
                            // stays empty and comes from the cancel.
                            w.ue_save();
                            w.cb_cancel->click();
                        }),
              "");
    EXPECT_EQ(title, "查看歌曲任务");
    EXPECT_TRUE(boxes.calls.empty());
}

// Three separate signs of unsaved work are tried, each alone: the form's edit flag, a deleted song
// row and a changed song value. All of them use task 4, which works because no pass stores
// anything.
TEST_F(playtask_window, closing_with_unsaved_changes_asks_and_yes_keeps_everything) {
    add_task(4);
    add_line(4, QStringLiteral("甲"), 1);
    add_line(4, QStringLiteral("乙"), 2);
    const struct {
        const char* label;
        std::function<void(bc_w_view_playtask&)> change;
    } changes[] = {
        {"form", [](bc_w_view_playtask& w) { w.ib_edit = true; }},
        {"song deleted", [](bc_w_view_playtask& w) { w.dw_2->deleterow(1); }},
        {"volume", [](bc_w_view_playtask& w) { w.dw_2->setitem(2, QStringLiteral("playvolume"), 30); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.label);
        boxes.calls.clear();
        // Used up in this order by the two cancel clicks: the first question gets Yes and the
        // window stays, the second gets No and it closes with an empty answer.
        boxes.answers = {1, 2};  // Yes, then No
        EXPECT_EQ(open_task({QStringLiteral("E"), QStringLiteral("4")},
                            [&](bc_w_view_playtask& w) {
                                c.change(w);
                                w.cb_cancel->click();
                                EXPECT_TRUE(w.isVisible()) << "Yes keeps the window open";
                                w.cb_cancel->click();
                            }),
                  "");
        // Two questions for two clicks: after a Yes the changes still count as unsaved, so the
        // next close asks again.
        ASSERT_EQ(boxes.calls.size(), 2u);
        EXPECT_EQ(boxes.calls[0].title, gs_sysname);
        EXPECT_EQ(boxes.calls[0].text, "数据已经变动，要保存吗？");
        EXPECT_EQ(boxes.calls[0].icon, mb_icon::question);
        // Neither answer writes to the table. Both songs are still there after the row was deleted
        // in the list, and the volume of 30 was not stored.
        EXPECT_EQ(stored(4, "musicname"), (QStringList{"甲", "乙"}));
        EXPECT_EQ(stored(4, "playvolume"), (QStringList{"100", "100"}));
    }
}

}  // namespace
