/*
 * Checks the list pages for tasks, drafts, voice schemes and background music against a real
 * SQLite database. A test stores rows, triggers ue_retrieve on a list, calls a page handler, and
 * compares the listed rows, the table and the recorded messages, speech and player calls. A long
 * list fills in steps with the event loop running between them, so a load is usually followed by
 * settle() before its rows are read. Handlers act on a list's current row, which is why some tests
 * call setrow() first.
 */
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

#include "foundation/pqx_o_slefind.h"
#include "mainwindow/shell/tabpage_bctask.h"
#include "mainwindow/shell/tabpage_draft.h"
#include "mainwindow/shell/tabpage_vs.h"
#include "pages/broadcastpages/bc_page_bctask.h"
#include "pages/broadcastpages/bc_page_draft.h"
#include "pages/broadcastpages/bc_page_vs.h"
#include "pages_fixture.h"
#include "platform/datawindow/datastore.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/named_event.h"

namespace {

// Rows count from 1. A null value comes out as "(null)", so it cannot pass for an empty string in
// a comparison.
QStringList column(bc_o_dw& list, const char* name) {
    QStringList out;
    for (long r = 1; r <= list.rowcount(); ++r)
        out << list.getitemstring(r, QString::fromLatin1(name)).value_or(QStringLiteral("(null)"));
    return out;
}

// A step of every 256 rows for the lists that load in steps while it lives, whatever the machine's speed.
struct step_every_256_rows {
    // set_load_step_ms() returns the setting it replaces, so this one call both shortens the steps
    // and remembers what the destructor must put back. Without that the later tests would run with
    // the changed step.
    const qint64 was = datastore::set_load_step_ms(0);
    ~step_every_256_rows() { datastore::set_load_step_ms(was); }
};

class lists_test : public pages_test {
  protected:
    // The values are bound, so topics with a quote or a percent sign go in as they are. The
    // content is built from the id, 2 giving "内容2", which the keyword test searches for. A failed
    // ASSERT leaves only this helper, and the calling test runs on with the failure recorded.
    void add_task(int id, const QString& topic, QDate beg, QDate end, QTime at, int stop = 0) {
        ASSERT_TRUE(sqlca().execute(
            QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                           "endtime, interval, stopflag) values (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {id, topic, QStringLiteral("内容%1").arg(id), bind_date(beg), bind_date(end), bind_time(at),
             bind_time(at), stop}))
            << sqlca().sqlerrtext.toStdString();
        ASSERT_TRUE(sqlca().commit());
    }
    tabpage_bctask& tasks() { return *w->tab_b->tabpage_bctask; }
    tabpage_draft& drafts() { return *w->tab_b->tabpage_draft; }
    tabpage_vs& schemes() { return *w->tab_b->tabpage_vs; }
    // As the frame does when the page is entered.
    void enter_task_page() {
        // The begin date keeps its current value, so by default the page covers 2014-06-12 to
        // 2024-03-13.
        tasks().dp_bctask_end->setDate(QDate(2024, 3, 13));
        trigger_event(tasks().dw_bctask, "ue_retrieve");
        settle();
    }
    // As a keystroke does: the edit's text changes and the search runs.
    void type(pqx_o_slefind& edit, const QString& text) {
        edit.setText(text);
        edit.ue_enchange();
        settle();
    }
    // A SQLite trigger that refuses every delete from `table`.
    void refuse_deletes(const char* table) {
        // The single arg() fills both places of %1, so for bc_t_bctask the trigger is named
        // refuse_bc_t_bctask, the name needed to drop it again. raise(abort) makes the delete
        // statement fail and undoes what it changed.
        ASSERT_TRUE(sqlca().execute(
            QStringLiteral("create trigger refuse_%1 before delete on %1 begin select raise(abort, 'refused'); end")
                .arg(QString::fromLatin1(table))));
        ASSERT_TRUE(sqlca().commit());
    }
};

TEST_F(lists_test, TaskPageListsOverlappingTasksByTimeAndItsKeywordIsLiteral) {
    // The tasks sit on the edges of the range 2014-06-12 to 2024-03-13. Task 3 ends one day before
    // it and task 4 begins one day after it, so both are left out, while task 2 begins on its last
    // day and is listed. Task 2 comes before task 1 because it starts at 8:00 and the other at
    // 9:00.
    EXPECT_EQ(tasks().dp_bctask_beg->date(), QDate(2014, 6, 12));
    add_task(1, QStringLiteral("It's time"), QDate(2024, 3, 1), QDate(2024, 3, 6), QTime(9, 0));
    add_task(2, QStringLiteral("完成100%"), QDate(2024, 3, 13), QDate(2024, 3, 20), QTime(8, 0));
    add_task(3, QStringLiteral("旧任务"), QDate(2013, 1, 1), QDate(2014, 6, 11), QTime(7, 0));
    add_task(4, QStringLiteral("以后"), QDate(2024, 3, 14), QDate(2024, 3, 20), QTime(7, 0));
    enter_task_page();
    EXPECT_EQ(column(*tasks().dw_bctask, "tasktopic"), (QStringList{QStringLiteral("完成100%"), QStringLiteral("It's time")}));

    struct row {
        const char* typed;
        QStringList topics;
    };
    // The quote must not break the filter, the percent sign must not act as a wildcard, and ".*"
    // must not act as a pattern, so it matches nothing. "内容2" occurs only in a task's content,
    // which shows that the search looks there too. An empty keyword lists both tasks again.
    for (const row& r : {row{"'", {QStringLiteral("It's time")}}, row{"0%", {QStringLiteral("完成100%")}},
                         row{"内容2", {QStringLiteral("完成100%")}}, row{".*", {}},
                         row{"", {QStringLiteral("完成100%"), QStringLiteral("It's time")}}}) {
        type(*tasks().sle_bctask, QString::fromUtf8(r.typed));
        EXPECT_EQ(column(*tasks().dw_bctask, "tasktopic"), r.topics) << r.typed;
    }
    // A reload keeps the keyword's filter.
    type(*tasks().sle_bctask, QStringLiteral("'"));
    enter_task_page();
    EXPECT_EQ(column(*tasks().dw_bctask, "tasktopic"), QStringList{QStringLiteral("It's time")});
    EXPECT_EQ(tasks().dw_bctask_bccontent->getitemstring(1, QStringLiteral("taskcontent")).value_or(QString()),
              QStringLiteral("内容1"));
}

// A begin year typed into the page's picker and confirmed with Enter reloads the list from that year.
TEST_F(lists_test, ABeginYearTypedIntoThePickerReloadsTheList) {
    add_task(3, QStringLiteral("旧任务"), QDate(2013, 1, 1), QDate(2014, 6, 11), QTime(7, 0));
    enter_task_page();
    EXPECT_TRUE(column(*tasks().dw_bctask, "tasktopic").isEmpty());
    w->show();
    w->tab_b->setCurrentWidget(w->tab_b->tabpage_bctask);
    QApplication::setActiveWindow(w.get());
    date_picker* begin = tasks().dp_bctask_beg;
    auto* text = begin->findChild<QLineEdit*>();
    // A click near the left edge puts the cursor in the year, so the typed digits replace only
    // that part: 2014-06-12 becomes 2013-06-12. The task that ended on 2014-06-11 then falls
    // inside the range.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(6, text->height() / 2));
    QTest::keyClicks(begin, QStringLiteral("2013"));
    QTest::keyClick(begin, Qt::Key_Return);
    settle();
    EXPECT_EQ(begin->date(), QDate(2013, 6, 12));
    EXPECT_EQ(column(*tasks().dw_bctask, "tasktopic"), QStringList{QStringLiteral("旧任务")});
}

// A long task list loads in steps with the timers running between them (a step of every 256 rows here,
// whatever the machine's speed), and ends whole, by start time and key, each task's text there for the
// keyword. A reload asked for during a step (a new begin date) ends as that reload.
class long_task_list_test : public lists_test {
  protected:
    void SetUp() override {
        lists_test::SetUp();
        tasks().dp_bctask_end->setDate(QDate(2024, 3, 13));
        // Tasks 1-1000 ended in 2023, tasks 1001-2000 run through 2024.
        for (int id = 1; id <= 2000; ++id)
            ASSERT_TRUE(sqlca().execute(
                QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, "
                               "begtime, endtime, interval, stopflag) values (?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                {id, QStringLiteral("任务%1").arg(id), QStringLiteral("第%1条").arg(id),
                 bind_date(QDate(2023, 1, 1)),
                 bind_date(id <= 1000 ? QDate(2023, 12, 31) : QDate(2024, 12, 31)),
                 bind_time(QTime(8, id % 60)), bind_time(QTime(18, 0))}));
        ASSERT_TRUE(sqlca().commit());
        // A timer of 0 ms fires whenever the event loop gets a turn, so seen records how many rows
        // were there between the steps. The exchange empties during before the call, which lets
        // the callback set itself again for the next tick; emptying it afterwards would throw that
        // away.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            seen.push_back(tasks().dw_bctask->rowcount());
            if (during)
                std::exchange(during, nullptr)();
        });
        timer.start(0);
    }
    void TearDown() override {
        // The timer's handler reads the page's list, so it has to be silent before the base class
        // tears the window down.
        timer.stop();
        lists_test::TearDown();
    }
    void load() {
        trigger_event(tasks().dw_bctask, "ue_retrieve");
        settle();
    }
    void expect_whole_and_in_order(long tasks_listed) {
        bc_o_dw& list = *tasks().dw_bctask;
        ASSERT_EQ(list.rowcount(), tasks_listed);
        for (long r = 2; r <= list.rowcount(); ++r) {
            // Start minutes repeat every 60 ids, so tasks 1 and 61 both start at 8:01 and the
            // taskid decides their order. Because the comparison is strict, a row loaded twice
            // would fail it as well.
            const auto key = [&](long row) {
                return std::pair(*list.getitemtime(row, QStringLiteral("begtime")),
                                 *list.getitemnumber(row, QStringLiteral("taskid")));
            };
            ASSERT_LT(key(r - 1), key(r)) << "row " << r;
        }
        // This runs after the order check because it filters the list down to one row. The keyword
        // occurs only in the task's content, so it is found only if the texts were loaded along
        // with the rows. Task 1999 runs through 2024 and is therefore listed for both begin dates
        // used by the tests.
        type(*tasks().sle_bctask, QStringLiteral("第1999条"));
        EXPECT_EQ(column(list, "tasktopic"), QStringList{QStringLiteral("任务1999")});
        EXPECT_EQ(tasks().cb_bctask_stop->text(), QStringLiteral("停止任务"));
        EXPECT_TRUE(tasks().cb_bctask_stop->isEnabled());
    }
    const step_every_256_rows steps;
    QTimer timer;
    std::vector<long> seen;
    std::function<void()> during;
};

TEST_F(long_task_list_test, TimersRunBetweenTheStepsAndTheListEndsWholeAndInOrder) {
    load();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](long n) { return n > 0 && n < 2000; }))
        << "timers ran while the tasks came in";
    expect_whole_and_in_order(2000);
}

TEST_F(long_task_list_test, AReloadAskedForDuringAStepEndsAsThatReload) {
    long listed_then = 0;
    // Waits for a moment in the middle of the load: while no row has arrived it puts itself back
    // for the next tick, and once some are there it moves the begin date, which by itself asks for
    // the reload. Tasks 1 to 1000 ended in 2023 and drop out, which leaves 1000.
    std::function<void()> move_the_begin = [&] {
        listed_then = tasks().dw_bctask->rowcount();
        if (listed_then == 0) {
            during = move_the_begin;
            return;
        }
        tasks().dp_bctask_beg->setDate(QDate(2024, 1, 1));
    };
    during = move_the_begin;
    load();
    EXPECT_GT(listed_then, 0);
    EXPECT_LT(listed_then, 2000) << "the begin date moved while the list was loading";
    // An exact count in strict order shows that no rows of the interrupted load were left among
    // those of the reload.
    expect_whole_and_in_order(1000);
}

TEST_F(lists_test, TheDraftListLoadsInStepsTooAndEndsWholeWithItsSearchText) {
    const step_every_256_rows steps;
    sql(QStringLiteral("delete from bc_t_draft"));
    // 600 rows make two full steps of 256 and a rest of 88, so the timer gets turns while the list
    // is only partly filled.
    for (int id = 1; id <= 600; ++id)
        ASSERT_TRUE(sqlca().execute(
            QStringLiteral("insert into bc_t_draft (draftid, draftname, draftcontent) values (?, ?, ?)"),
            {id, QStringLiteral("文稿%1").arg(id), QStringLiteral("第%1篇").arg(id)}));
    ASSERT_TRUE(sqlca().commit());
    QTimer timer;
    std::vector<long> seen;
    QObject::connect(&timer, &QTimer::timeout, [&] { seen.push_back(drafts().dw_draft->rowcount()); });
    timer.start(0);
    trigger_event(drafts().dw_draft, "ue_retrieve");
    settle();
    timer.stop();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](long n) { return n > 0 && n < 600; }))
        << "timers ran while the drafts came in";
    EXPECT_EQ(drafts().dw_draft->rowcount(), 600);
    // "第599篇" is in the draft's content and not in its name, so a match proves that the content
    // was loaded for the search.
    type(*drafts().sle_content, QStringLiteral("第599篇"));
    EXPECT_EQ(column(*drafts().dw_draft, "draftname"), QStringList{QStringLiteral("文稿599")});
}

TEST_F(lists_test, TheContentViewsOfTheTaskAndDraftPagesScrollALongText) {
    QString text;
    for (int i = 1; i <= 60; ++i)
        text += QStringLiteral("第%1行\n").arg(i);
    add_task(6, QStringLiteral("长文"), QDate(2024, 3, 1), QDate(2024, 3, 30), QTime(10, 0));
    sql(QStringLiteral("delete from bc_t_draft"));
    ASSERT_TRUE(sqlca().execute(QStringLiteral("update bc_t_bctask set taskcontent = ? where taskid = 6"), {text}));
    ASSERT_TRUE(sqlca().execute(
        QStringLiteral("insert into bc_t_draft (draftid, draftname, draftcontent) values (1, '长文稿', ?)"), {text}));
    ASSERT_TRUE(sqlca().commit());
    w->show();
    for (bc_o_dw* list : {tasks().dw_bctask, drafts().dw_draft}) {
        w->tab_b->setCurrentWidget(list->parentWidget());
        if (list == tasks().dw_bctask)
            tasks().dp_bctask_end->setDate(QDate(2024, 3, 13));
        trigger_event(list, "ue_retrieve");
        settle();
    }
    for (bc_o_dw* view : {tasks().dw_bctask_bccontent, drafts().dw_draftcontent}) {
        w->tab_b->setCurrentWidget(view->parentWidget());
        settle();
        auto* shown = view->findChild<QPlainTextEdit*>();
        ASSERT_NE(shown, nullptr) << "the view reads as a text that scrolls";
        EXPECT_TRUE(shown->isReadOnly());
        EXPECT_TRUE(shown->toPlainText().contains(QStringLiteral("第60行")));
        // The maximum rises above 0 only when the text is taller than the visible area. That needs
        // a real layout, which is why the window is shown and each page brought to the front
        // first.
        EXPECT_GT(shown->verticalScrollBar()->maximum(), 0);
    }
}

TEST_F(lists_test, StartStopAsksStoresTheFlagAndClearsTheRefreshMark) {
    add_task(5, QStringLiteral("课间操"), QDate(2024, 3, 1), QDate(2024, 3, 30), QTime(10, 0));
    enter_task_page();
    EXPECT_EQ(tasks().cb_bctask_stop->text(), QStringLiteral("停止任务"));
    w->is_refreshflag = QStringLiteral("20240306");

    // One answer is queued, and the first question uses it up. The second click meets no queued
    // answer and its question counts as agreed to, so the flag is stored.
    boxes.answers = {2};  // No
    pages->bctask->cb_bctask_stop_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("确定要停止当前播音任务吗？"));
    EXPECT_EQ(db_value(QStringLiteral("select stopflag from bc_t_bctask where taskid = 5")).toInt(), 0);
    EXPECT_EQ(w->is_refreshflag, QStringLiteral("20240306"));

    pages->bctask->cb_bctask_stop_clicked();
    settle();
    EXPECT_EQ(db_value(QStringLiteral("select stopflag from bc_t_bctask where taskid = 5")).toInt(), 1);
    // The button names what a click would do next, so a stopped task offers to start again.
    EXPECT_EQ(tasks().cb_bctask_stop->text(), QStringLiteral("开启任务"));
    EXPECT_TRUE(w->is_refreshflag.isEmpty());
}

TEST_F(lists_test, ARefusedDeleteLeavesTheStillStoredRowListed) {
    add_task(6, QStringLiteral("升旗"), QDate(2024, 3, 1), QDate(2024, 3, 30), QTime(7, 30));
    add_task(7, QStringLiteral("午餐"), QDate(2024, 3, 1), QDate(2024, 3, 30), QTime(11, 30));
    enter_task_page();
    refuse_deletes("bc_t_bctask");
    pages->bctask->cb_bctask_delete_clicked();
    settle();
    EXPECT_EQ(column(*tasks().dw_bctask, "tasktopic"), (QStringList{QStringLiteral("升旗"), QStringLiteral("午餐")}));

    sql(QStringLiteral("drop trigger refuse_bc_t_bctask"));
    // Task 7 starts at 11:30 and is listed second, so it is the one deleted and task 6 has to
    // remain.
    tasks().dw_bctask->setrow(2);
    pages->bctask->cb_bctask_delete_clicked();
    settle();
    EXPECT_EQ(column(*tasks().dw_bctask, "tasktopic"), QStringList{QStringLiteral("升旗")});
    EXPECT_EQ(db_value(QStringLiteral("select count(*) from bc_t_bctask")).toInt(), 1);
}

TEST_F(lists_test, DraftAuditionSpeaksWithItsFixedChoicesOnTheBroadcastPage) {
    sql(QStringLiteral("insert into bc_t_draft (draftid, draftname, draftcontent) values (3, '放学', '放学了，注意安全')"));
    trigger_event(drafts().dw_draft, "ue_retrieve");
    settle();
    // Starting on another tab makes the final index of 0 prove that the audition switched to the
    // broadcast page.
    w->tab_b->SelectTab(3);
    pages->draft->cb_draft_trybc_clicked();
    ASSERT_EQ(spoken().size(), 1);
    EXPECT_TRUE(spoken().first().contains(QStringLiteral("放学了，注意安全")));
    EXPECT_EQ(w->il_bmid, 3);
    EXPECT_EQ(w->tab_b->currentIndex(), 0);

    // Spoken while a text is being spoken: refused.
    pages->draft->cb_draft_trybc_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统正在进行播音，不可操作！"));
    EXPECT_EQ(spoken().size(), 1);
}

TEST_F(lists_test, ADraftGoneSinceItWasListedSpeaksNothing) {
    sql(QStringLiteral("insert into bc_t_draft (draftid, draftname, draftcontent) values (3, '放学', '放学了')"));
    trigger_event(drafts().dw_draft, "ue_retrieve");
    settle();
    // The list still shows the draft after its row has left the table. The audition must notice
    // this and report it instead of speaking what was listed.
    sql(QStringLiteral("delete from bc_t_draft"));
    pages->draft->cb_draft_trybc_clicked();
    EXPECT_TRUE(spoken().isEmpty());
    EXPECT_FALSE(boxes.calls.empty());
}

// A click makes a row current, and the current row is the one highlighted, the row the buttons act on.
TEST_F(lists_test, TheVoiceSchemeAndBackgroundMusicListsHighlightTheRowClicked) {
    w->show();
    w->tab_b->setCurrentWidget(&schemes());
    for (bc_o_dw* list : {schemes().dw_vs, schemes().dw_bmmusic}) {
        trigger_event(list, "ue_retrieve");
        settle();
        ASSERT_GE(list->rowcount(), 3) << list->dataobject().name.toStdString();
        const dw_object& o = list->dataobject();
        const int header = pby(o.attr(QStringLiteral("header.height")).toInt());
        const int detail = pby(o.attr(QStringLiteral("detail.height")).toInt());
        // The point is the middle of the third row. With a header of 20 pixels and rows of 16 it
        // would be 20 + 32 + 8 = 60, inside row 3, which covers 52 to 67. pby() turns the layout's
        // units into pixels first, as the mouse works in pixels.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(pbx(400), header + 2 * detail + detail / 2));
        settle();
        EXPECT_EQ(list->getrow(), 3);
        std::vector<long> highlighted;
        // The whole list is scanned because a row that kept its old highlight beside the clicked
        // one would also be wrong.
        for (long r = 1; r <= list->rowcount(); ++r)
            if (list->isselected(r))
                highlighted.push_back(r);
        EXPECT_EQ(highlighted, std::vector<long>{3}) << list->dataobject().name.toStdString();
    }
}

TEST_F(lists_test, PresetSchemesCanOnlyBeAuditioned) {
    trigger_event(schemes().dw_vs, "ue_retrieve");
    ASSERT_EQ(schemes().dw_vs->getrow(), 1);
    pages->vs->cb_vs_edit_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统预设播音效果不可编辑!"));
    pages->vs->cb_vs_delete_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统预设播音效果不可删除!"));
    pages->vs->cb_vs_view_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统预设播音效果无法查看!"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(db_value(QStringLiteral("select count(*) from bc_t_vs")).toInt(), 3);

    pages->vs->cb_vs_try_clicked();
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("感谢您使用校园广播，这是测试语音效果。")});
}

TEST_F(lists_test, PresetBackgroundMusicTakesOnlyANewVolume) {
    trigger_event(schemes().dw_bmmusic, "ue_retrieve");
    bc_o_dw& list = *schemes().dw_bmmusic;
    ASSERT_GE(list.rowcount(), 1);
    const long bmid = long(list.getitemnumber(1, QStringLiteral("bmid")).value_or(0));
    ASSERT_EQ(bmid, 1) << "entry 0 is never listed";

    pages->vs->cb_bmmusic_delete_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统预设背景音乐不可删除！"));

    // The handler has to be queued before the edit is called, since it acts on the window which
    // that call opens: it closes it with "45" as the new volume.
    handlers.push_back([](QWidget* win) { close_with_return(win, QStringLiteral("45")); });
    pages->vs->cb_bmmusic_edit_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统预设背景音乐，您只能修改音乐音量！"));
    EXPECT_EQ(db_value(QStringLiteral("select bmvolume from bc_t_bm where bmid = 1")).toInt(), 45);
    EXPECT_EQ(list.getitemnumber(1, QStringLiteral("bmvolume")).value_or(0), 45);
}

TEST_F(lists_test, BackgroundAuditionPlaysOnlyAnEntryWhoseFileIsThere) {
    sql(QStringLiteral("insert into bc_t_bm (bmid, bmname, bmpath, bmvolume, sysflag) values (8, '无文件', '', 50, 0);"
                       "insert into bc_t_bm (bmid, bmname, bmpath, bmvolume, sysflag) values (9, '小夜曲', 'a.mp3', 60, 0)"));
    QDir().mkpath(env.data_folder() + QStringLiteral("/Music"));
    write_file(QStringLiteral("Music/a.mp3"), QByteArray("ID3"));
    trigger_event(schemes().dw_bmmusic, "ue_retrieve");
    bc_o_dw& list = *schemes().dw_bmmusic;
    // The two added entries have the highest ids and stand last, so this row is entry 8, with an
    // empty path, and the last row is entry 9. The music file holds only three bytes, since the
    // player merely records the call.
    list.setrow(list.rowcount() - 1);
    pages->vs->cb_bmmusic_try_clicked();
    EXPECT_TRUE(player.calls.isEmpty());
    list.setrow(list.rowcount());
    pages->vs->cb_bmmusic_try_clicked();
    // The stored path "a.mp3" is looked up in the Music folder under the data folder, and the
    // volume of 60 comes from the entry itself.
    EXPECT_EQ(player.calls, QStringList{QStringLiteral("play 小夜曲|%1/Music/a.mp3|60|1").arg(env.data_folder())});
}

}  // namespace

namespace {

TEST_F(lists_test, ASavedEditRereadsItsRowAndClearsTheRefreshMark) {
    add_task(8, QStringLiteral("眼保健操"), QDate(2024, 3, 1), QDate(2024, 3, 30), QTime(10, 0));
    enter_task_page();
    w->is_refreshflag = QStringLiteral("20240306");
    // Stands for the operator: it changes the topic in the opened form and saves. A failed ASSERT
    // here leaves only the lambda, so the form would then stay unsaved and the checks below would
    // fail too.
    handlers.push_back([](QWidget* win) {
        auto* form = win->findChild<pqx_o_dw*>();
        ASSERT_NE(form, nullptr);
        form->setitem(1, QStringLiteral("tasktopic"), QStringLiteral("眼保健操（新）"));
        trigger_event(win, "ue_save");
    });
    pages->bctask->cb_bctask_edit_clicked();
    settle();
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("编辑")));
    EXPECT_EQ(column(*tasks().dw_bctask, "tasktopic"), QStringList{QStringLiteral("眼保健操（新）")});
    EXPECT_TRUE(w->is_refreshflag.isEmpty());

    // Cancelled: nothing changes.
    w->is_refreshflag = QStringLiteral("20240306");
    // No handler is queued this time, so the window ends without a save and the refresh mark has
    // to survive.
    pages->bctask->cb_bctask_edit_clicked();
    EXPECT_EQ(w->is_refreshflag, QStringLiteral("20240306"));
}

}  // namespace
