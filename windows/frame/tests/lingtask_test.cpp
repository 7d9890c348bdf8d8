/*
 * Drives the bell timetable through its buttons and checks the list on screen, the stored rows and
 * the main window's bell list against each other. A test queues a handler for each window it
 * expects and then clicks; the handlers fill in and save the record window or close an error
 * window. Results come back through saves_left_open, dberrors and the recorded message boxes.
 * Since handlers run in turn, they must be queued in the order in which the windows will open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dberror.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "windows/frame/bc_w_lingtask.h"
#include "windows/frame/bc_w_view_lingtask.h"
#include "windows/frame/tests/lingtask_fixture.h"

namespace {

TEST_F(lingtask_test, AnAddedBellIsListedReachesTheBellListAndRingsAtItsMinute) {
    add_bell(1, QStringLiteral("早读"), QDateTime(QDate(1900, 1, 1), QTime(7, 30)));
    // Builds the bell list before the timetable opens, so the new bell can only get into it
    // through the save.
    w->wf_ling_linglist();
    QStringList listed;
    long current = 0;
    timetable([&](bc_w_lingtask& t) {
        // Queued before the click, because the record window runs modally inside that click.
        next_record(QStringLiteral("上课"), QTime(8, 0));
        t.cb_new->click();
        listed = column(*t.dw_1, QStringLiteral("taskname"));
        current = t.dw_1->getrow();
    });
    EXPECT_EQ(saves_left_open, 0);
    EXPECT_EQ(listed, QStringList({"早读", "上课"}));
    EXPECT_EQ(current, 2);
    EXPECT_EQ(column(*w->dw_lingtask_today, QStringLiteral("taskname")), QStringList({"早读", "上课"}));
    // One minute early must be silent, which shows that the ring below comes from the matching
    // minute.
    EXPECT_EQ(ring_at(monday_at(7, 59)), QString());
    EXPECT_EQ(ring_at(monday_at(8, 0)), continuous_bell());
    // The form was given 2 March 2026; the stored value keeps only the time, on the date
    // 1900-01-01.
    EXPECT_EQ(db_time(2), QDateTime(QDate(1900, 1, 1), QTime(8, 0)));
}

TEST_F(lingtask_test, ANewTaskTakesTheNextKeyThePresentMinuteAndEveryWeekday) {
    add_bell(5, QStringLiteral("午休"), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 41, 37)));
    QString title;
    timetable([&](bc_w_lingtask& t) {
        // An invalid time leaves the form's own default in place, which is what this test reads
        // back.
        next_record(QStringLiteral("课间"), QTime(), &title);
        t.cb_new->click();
    });
    EXPECT_EQ(title, "增加打铃任务");
    QVariantList row;
    nlong id, lingtype;
    ndatetime at;
    qint32 flags = 0;
    ASSERT_TRUE(sqlca().select_into(
        QStringLiteral("select taskid, lingtype, tasktime, week1flag + week2flag + week3flag + week4flag + "
                       "week5flag + week6flag + week7flag from bc_t_lingtask where taskname = ?"),
        {QStringLiteral("课间")}, {id, lingtype, at, flags}));
    // The highest key was 5, so the new one is 6; 09:41:37 on the clock is stored as 09:41, and
    // seven set flags add up to 7.
    EXPECT_EQ(id, 6);
    EXPECT_EQ(lingtype, 0);
    EXPECT_EQ(at, QDateTime(QDate(1900, 1, 1), QTime(9, 41)));
    EXPECT_EQ(flags, 7);
}

TEST_F(lingtask_test, OneTaskPerMinuteOfTheDayWhateverTheDatePartAndNeverAgainstItself) {
    // An older row with a date part and seconds still holds its minute.
    add_bell(1, QStringLiteral("上课"), QDateTime(QDate(2014, 6, 12), QTime(8, 0, 30)));
    // The stored 08:00:30 of 2014 occupies 08:00, so that minute is refused while 08:01 is free.
    struct {
        QTime at;
        bool refused;
    } const cases[] = {{QTime(8, 0), true}, {QTime(8, 1), false}};
    for (const auto& c : cases) {
        boxes.calls.clear();
        saves_left_open = 0;
        timetable([&](bc_w_lingtask& t) {
            next_record(QStringLiteral("下课"), c.at);
            t.cb_new->click();
        });
        EXPECT_EQ(saves_left_open, c.refused ? 1 : 0) << c.at.toString().toStdString();
        // The accepted case may show no box at all, so emptiness is tested before last() is read.
        const bool said = !boxes.calls.empty() && boxes.last().text == "此时间已经有打铃任务！";
        EXPECT_EQ(said, c.refused);
    }
    EXPECT_EQ(stored_names(), QStringList({"上课", "下课"}));

    // Editing the 08:00 task without changing its time saves.
    saves_left_open = 0;
    timetable([&](bc_w_lingtask& t) {
        // indexOf counts from 0 and list rows from 1.
        const long row = column(*t.dw_1, QStringLiteral("taskname")).indexOf(QStringLiteral("上课")) + 1;
        t.dw_1->scrolltorow(row);
        // The time stays as stored, so the clash check meets the task's own row and has to leave
        // it out.
        next_record(QStringLiteral("第一节"), QTime());
        t.cb_edit->click();
        EXPECT_EQ(t.dw_1->getitemstring(row, QStringLiteral("taskname")).value_or(""), "第一节");
    });
    EXPECT_EQ(saves_left_open, 0);
    EXPECT_EQ(stored_names(), QStringList({"第一节", "下课"}));
}

TEST_F(lingtask_test, TheClashCountFailingSavesNothing) {
    timetable([&](bc_w_lingtask& t) {
        // Renamed only once the timetable is open, so that its own load succeeds and the failure
        // falls on the save.
        exec(QStringLiteral("alter table bc_t_lingtask rename to bc_t_lingtask_gone"));
        next_record(QStringLiteral("上课"), QTime(8, 0));
        expect_dberror();
        t.cb_new->click();
    });
    EXPECT_GE(dberrors, 1);
    EXPECT_EQ(saves_left_open, 1);
}

TEST_F(lingtask_test, EditingKeepsTheLineInPlaceAndRebuildsTheBellList) {
    add_bell(1, QStringLiteral("早读"), QDateTime(QDate(1900, 1, 1), QTime(7, 30)));
    add_bell(2, QStringLiteral("上课"), QDateTime(QDate(1900, 1, 1), QTime(8, 0)));
    w->wf_ling_linglist();
    timetable([&](bc_w_lingtask& t) {
        t.dw_1->scrolltorow(1);
        // A null name leaves the name alone; only the time moves, from 07:30 to 09:00.
        next_record(QString(), QTime(9, 0));
        t.cb_edit->click();
        EXPECT_EQ(column(*t.dw_1, QStringLiteral("taskname")), QStringList({"早读", "上课"}));
        EXPECT_EQ(t.dw_1->getitemdatetime(1, QStringLiteral("tasktime"))->time(), QTime(9, 0));
    });
    EXPECT_EQ(column(*w->dw_lingtask_today, QStringLiteral("taskname")), QStringList({"上课", "早读"}));
    EXPECT_EQ(ring_at(monday_at(9, 0)), continuous_bell());
}

TEST_F(lingtask_test, CancellingChangesNothing) {
    add_bell(1, QStringLiteral("早读"), QDateTime(QDate(1900, 1, 1), QTime(7, 30)));
    timetable([&](bc_w_lingtask& t) {
        modal_handlers.push_back([](QWidget* rw) { close_with_return(rw, QString()); });
        t.cb_new->click();
        EXPECT_EQ(t.dw_1->rowcount(), 1);
    });
    // The bell list was not built beforehand, so it stays empty unless the cancelled window
    // rebuilds it.
    EXPECT_EQ(w->dw_lingtask_today->rowcount(), 0);
    EXPECT_EQ(stored_names(), QStringList({"早读"}));
}

TEST_F(lingtask_test, DeletingAsksFirstAndARefusedDeleteKeepsTheBellShown) {
    add_bell(1, QStringLiteral("早读"), QDateTime(QDate(1900, 1, 1), QTime(7, 30)));
    add_bell(2, QStringLiteral("上课"), QDateTime(QDate(1900, 1, 1), QTime(8, 0)));
    add_bell(3, QStringLiteral("下课"), QDateTime(QDate(1900, 1, 1), QTime(8, 45)));
    timetable([&](bc_w_lingtask& t) {
        t.dw_1->scrolltorow(3);
        // Answer 2 declines the question, so all three rows must still be there.
        boxes.answers = {2};
        t.cb_delete->click();
        EXPECT_EQ(t.dw_1->rowcount(), 3);
        EXPECT_EQ(boxes.last().text, "确定删除当前打铃任务吗?");
        EXPECT_EQ(boxes.last().title, "询问");
        EXPECT_EQ(boxes.last().icon, mb_icon::question);

        t.cb_delete->click();  // Yes: the last line goes, the one above is current
        EXPECT_EQ(column(*t.dw_1, QStringLiteral("taskname")), QStringList({"早读", "上课"}));
        EXPECT_EQ(t.dw_1->getrow(), 2);
    });
    EXPECT_EQ(stored_names(), QStringList({"早读", "上课"}));
    EXPECT_EQ(column(*w->dw_lingtask_today, QStringLiteral("taskname")), QStringList({"早读", "上课"}));

    refuse_deletes(QStringLiteral("bc_t_lingtask"));
    timetable([&](bc_w_lingtask& t) {
        t.dw_1->scrolltorow(1);
        expect_dberror();
        t.cb_delete->click();
        EXPECT_EQ(column(*t.dw_1, QStringLiteral("taskname")), QStringList({"早读", "上课"}));
        // The refused row is back in the list with no change pending, so a later save can't carry
        // the deletion out after all.
        EXPECT_FALSE(t.dw_1->of_getchanged());
    });
    EXPECT_EQ(dberrors, 1);
    EXPECT_EQ(stored_names(), QStringList({"早读", "上课"}));
    EXPECT_EQ(ring_at(monday_at(7, 30)), continuous_bell());
}

TEST_F(lingtask_test, AnEmptyTimetableIgnoresEditAndDelete) {
    timetable([&](bc_w_lingtask& t) {
        t.cb_edit->click();
        t.cb_delete->click();
    });
    EXPECT_TRUE(boxes.calls.empty());
    // The one window opened is the timetable itself; neither button brought up a record window.
    EXPECT_EQ(opened_windows.size(), 1);
}

TEST_F(lingtask_test, AfterAnIdleLogOutTheRecordWindowRefusesToSave) {
    timetable([&](bc_w_lingtask& t) {
        modal_handlers.push_back([this](QWidget* rw) {
            auto* view = qobject_cast<bc_w_view_lingtask*>(rw);
            view->dw_1->setitem(1, QStringLiteral("taskname"), QStringLiteral("上课"));
            // The log-out comes while the record window is already open, as an idle log-out would.
            log_out();
            view->cb_save->click();
            saves_left_open += rw->isVisible();
        });
        t.cb_new->click();
    });
    EXPECT_EQ(saves_left_open, 1);
    EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
    EXPECT_TRUE(stored_names().isEmpty());
}

}  // namespace

namespace {

TEST_F(lingtask_test, ASaveWaitsForNoOtherSaveAndWritesNothingMeanwhile) {
    timetable([&](bc_w_lingtask& t) {
        // This unit stays open until the handler returns, so the save below is attempted while
        // another is running.
        sql_unit other;
        ASSERT_TRUE(other.ok());
        next_record(QStringLiteral("上课"), QTime(8, 0));
        t.cb_new->click();
        EXPECT_EQ(boxes.last().text, "另一个保存操作正在进行，请稍后再试！");
    });
    EXPECT_EQ(saves_left_open, 1);
    EXPECT_TRUE(stored_names().isEmpty());
}

}  // namespace
