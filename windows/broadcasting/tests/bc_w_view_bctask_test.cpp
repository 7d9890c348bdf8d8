/*
 * Exercises the broadcast-task window in its three modes. Field 1 of the parameter gives the mode,
 * N for new, E for edit or V for view, and field 2 the task's key, so "#1V#23#3" views task 3. The
 * open helper runs the steps while the window is shown and returns its answer, "T" after a save.
 * Later tests follow the buttons into the broadcasting engine, the draft picker, the file dialog
 * and the main window's task page, which the fixture records or answers.
 */
#include <QPushButton>
#include <QSpinBox>

#include "broadcasting_fixture.h"
#include "foundation/pqx_o_dw.h"
#include "platform/runtime/message_box.h"
#include "windows/broadcasting/bc_w_view_bctask.h"

namespace {

QDateTime on_day(int month, int day) {
    return QDateTime(QDate(2024, month, day), QTime(0, 0));
}
// A time of day is held as a date-time on 1 January 1900, so comparing two of them compares the
// clock alone.
QDateTime at(int h, int m) {
    return QDateTime(QDate(1900, 1, 1), QTime(h, m));
}

class bctask_window_test : public broadcasting_test {
  protected:
    bc_w_view_bctask window;
};

TEST_F(bctask_window_test, ANewTaskStartsAsOneBroadcastAtThisMinuteForAWeek) {
    // With 7 as the largest key, the new task is expected to take 8.
    sql(QStringLiteral("insert into bc_t_bctask (taskid, tasktopic) values (7, '旧任务')"));
    QString title, column;
    QVariantList values;
    EXPECT_EQ(open<bc_w_view_bctask>(
                  window, QStringLiteral("#1N#2"),
                  [&](bc_w_view_bctask& w) {
                      title = w.windowTitle();
                      column = w.dw_1->getcolumnname();
                      // Read before the topic is set, and in the order of the expected list below;
                      // the two lists have to change together.
                      for (const char* c : {"taskid", "begdate", "enddate", "begtime", "endtime", "interval",
                                            "timeout", "tasklevel", "vsid", "bmid", "dingflag", "weekflag1",
                                            "weekflag7", "bcflag", "stopflag"})
                          values << w.dw_1->getitem(1, QString::fromLatin1(c));
                      EXPECT_FALSE(w.cb_nowbc->isEnabled());
                      EXPECT_TRUE(w.cb_import->isEnabled());
                      EXPECT_TRUE(w.cb_edittask->isHidden());
                      // 0 is "no limit": the spin goes down to it.
                      w.dw_1->setcolumn(QStringLiteral("timeout"));
                      // The column's editor gets the focus through the event loop, so the events
                      // are run before the focused widget is asked for.
                      QApplication::processEvents();
                      auto* spin = qobject_cast<QSpinBox*>(QApplication::focusWidget());
                      // A failed ASSERT in a lambda leaves just the lambda: the save below is then
                      // skipped and the expectations after open fail as well.
                      ASSERT_NE(spin, nullptr);
                      EXPECT_EQ(spin->minimum(), 0);
                      EXPECT_EQ(spin->maximum(), 1440);
                      w.dw_1->setitem(1, QStringLiteral("tasktopic"), QStringLiteral("升旗"));
                      w.cb_save->click();
                  }),
              "T");
    EXPECT_EQ(title, "增加播音任务");
    EXPECT_EQ(column, "tasktopic");
    // The dates run from 6 to 13 March, seven days apart. Both times are 9:30 and the interval is
    // 0, which makes it a single broadcast.
    const QVariantList expected = {
        8, on_day(3, 6), on_day(3, 13), at(9, 30), at(9, 30), 0, 0, 5, 1, 0, 1, 1, 1, 0, 0};
    ASSERT_EQ(values.size(), expected.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Date-times are compared as such and the rest as integers, so the exact type a column
        // hands back doesn't matter.
        if (expected[i].typeId() == QMetaType::QDateTime)
            EXPECT_EQ(values[i].toDateTime(), expected[i].toDateTime()) << i;
        else
            EXPECT_EQ(values[i].toInt(), expected[i].toInt()) << i;
    }
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(db_value(QStringLiteral("select tasktopic from bc_t_bctask where taskid = 8")).toString(),
              "升旗");
    EXPECT_EQ(sql_datetime(db_value(QStringLiteral("select endtime from bc_t_bctask where taskid = 8"))),
              at(9, 30));
}

TEST_F(bctask_window_test, SaveChecksAndAdjustments) {
    // Stands for an emptied field. A missing begin date is let through, while a missing begin or
    // end time is refused by the field's name.
    const QVariant none;
    // clang-format off
    const struct {
        // Equal times drop the interval: 8:00 to 8:00 with 5 saves 0. Interval 0 pulls the end
        // back to the begin: 8:00 to 9:00 saves 8:00. With a time-out the interval has to be at
        // least one minute longer, so 5 against 5 is refused and 6 against 5 passes. Time-out 0
        // lifts that rule, and interval 1 is then enough.
        const char* name;
        QVariant begdate, enddate, begtime, endtime, interval, timeout;
        // Empty in two rows to show the order of the checks: with reversed dates the date message
        // comes first, and the missing name is reported once dates and times are in order.
        QString topic;
        QString message;     // empty: saved
        const char* column;  // where the cursor goes after a refusal
        // Compared for saved rows; the refused ones carry 0 and an empty time as fillers.
        int saved_interval;
        QDateTime saved_end;
    } cases[] = {
        {"one minute drops the interval", on_day(3, 1), on_day(3, 9), at(8, 0), at(8, 0), 5, 0, "a", {}, "", 0, at(8, 0)},
        {"interval 0 shrinks the window", on_day(3, 1), on_day(3, 9), at(8, 0), at(9, 0), 0, 0, "a", {}, "", 0, at(8, 0)},
        {"interval not above time-out", on_day(3, 1), on_day(3, 9), at(8, 0), at(9, 0), 5, 5, "a", QStringLiteral("执行间隔时间至少比超时时长大1分钟！"), "timeout", 0, {}},
        {"interval one above time-out", on_day(3, 1), on_day(3, 9), at(8, 0), at(9, 0), 6, 5, "a", {}, "", 6, at(9, 0)},
        {"no time-out, any interval", on_day(3, 1), on_day(3, 9), at(8, 0), at(9, 0), 1, 0, "a", {}, "", 1, at(9, 0)},
        {"same day is fine", on_day(3, 9), on_day(3, 9), at(8, 0), at(9, 0), 30, 10, "a", {}, "", 30, at(9, 0)},
        {"dates the wrong way round come first", on_day(3, 10), on_day(3, 9), at(8, 0), at(8, 0), 0, 0, "", QStringLiteral("任务开始日期大于结束日期,请修改!"), "begdate", 0, {}},
        {"times the wrong way round", on_day(3, 1), on_day(3, 9), at(9, 0), at(8, 59), 0, 0, "a", QStringLiteral("任务开始时间大于结束时间,请修改!"), "begtime", 0, {}},
        {"negative interval", on_day(3, 1), on_day(3, 9), at(8, 0), at(9, 0), -1, 0, "a", QStringLiteral("执行间隔必须>=0"), "interval", 0, {}},
        {"negative time-out", on_day(3, 1), on_day(3, 9), at(8, 0), at(9, 0), 5, -1, "a", QStringLiteral("超时时长必须>=0"), "timeout", 0, {}},
        {"empty dates pass", none, on_day(3, 9), at(8, 0), at(9, 0), 10, 0, "a", {}, "", 10, at(9, 0)},
        {"an empty end time is named", on_day(3, 1), on_day(3, 9), at(8, 0), none, 0, 0, "a", QStringLiteral("字段:结束时间,没有输入数据,请输入!"), "endtime", 0, {}},
        {"an empty begin time is named", on_day(3, 1), on_day(3, 9), none, at(8, 0), 0, 0, "a", QStringLiteral("字段:开始时间,没有输入数据,请输入!"), "begtime", 0, {}},
        {"then the name is required", on_day(3, 1), on_day(3, 9), at(8, 0), at(8, 0), 0, 0, "", QStringLiteral("字段:任务名称,没有输入数据,请输入!"), "tasktopic", 0, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the queries without a where clause read the task just saved,
        // and a count of 0 proves that a refusal stored nothing.
        sql(QStringLiteral("delete from bc_t_bctask"));
        boxes.calls.clear();
        bc_w_view_bctask w;
        QString column;
        const QString answer = open<bc_w_view_bctask>(w, QStringLiteral("#1N#2"), [&](bc_w_view_bctask& w) {
            w.dw_1->setitem(1, QStringLiteral("tasktopic"), c.topic);
            w.dw_1->setitem(1, QStringLiteral("begdate"), c.begdate);
            w.dw_1->setitem(1, QStringLiteral("enddate"), c.enddate);
            w.dw_1->setitem(1, QStringLiteral("begtime"), c.begtime);
            w.dw_1->setitem(1, QStringLiteral("endtime"), c.endtime);
            w.dw_1->setitem(1, QStringLiteral("interval"), c.interval);
            w.dw_1->setitem(1, QStringLiteral("timeout"), c.timeout);
            w.cb_save->click();
            // Read right after the attempt to save, while the form still shows which column the
            // refusal moved to.
            column = w.dw_1->getcolumnname();
        });
        if (c.message.isEmpty()) {
            EXPECT_EQ(answer, "T");
            EXPECT_TRUE(boxes.calls.empty());
            EXPECT_EQ(db_value(QStringLiteral("select interval from bc_t_bctask")).toInt(), c.saved_interval);
            const QVariant end = db_value(QStringLiteral("select endtime from bc_t_bctask"));
            EXPECT_EQ(end.isNull() ? QDateTime() : sql_datetime(end), c.saved_end);
        } else {
            EXPECT_NE(answer, "T");
            // One box means that the first failed check ends the save; going on could add a second
            // message.
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
            // The title depends on the kind of message: those that name an empty field with 字段:
            // carry 提示, the others 校园广播.
            EXPECT_EQ(boxes.last().title,
                      c.message.startsWith(QStringLiteral("字段:")) ? "提示" : "校园广播");
            EXPECT_EQ(column, QString::fromLatin1(c.column));
            EXPECT_EQ(db_value(QStringLiteral("select count(*) from bc_t_bctask")).toInt(), 0);
        }
    }
}

TEST_F(bctask_window_test, ViewModeShowsTheStoredTaskReadOnlyWithItsViewButtons) {
    sql(
        QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, bcflag, stopflag) values "
                       "(3, '课间操', '请做操', 1, 1)"));
    for (const bool right5 : {true, false}) {
        // Set before the window is made, so it holds for whichever step of opening reads it. Of
        // the buttons checked here the immediate broadcast follows this right; the other
        // expectations are the same in both runs.
        gb_right5 = right5;
        bc_w_view_bctask w;
        // The key has spaces around it, " 3 ", and task 3 must still be found.
        open<bc_w_view_bctask>(w, QStringLiteral("#1V#2 3 #3"), [&](bc_w_view_bctask& w) {
            EXPECT_EQ(w.windowTitle(), "查看播音任务");
            EXPECT_EQ(*w.dw_1->getitemstring(1, QStringLiteral("taskcontent")), "请做操");
            EXPECT_TRUE(w.dw_1->of_getreadonly());
            EXPECT_FALSE(w.cb_save->isEnabled());
            EXPECT_FALSE(w.cb_import->isEnabled());
            EXPECT_FALSE(w.cb_loadtxt->isEnabled());
            EXPECT_FALSE(w.cb_translate->isEnabled());
            EXPECT_EQ(w.cb_nowbc->isEnabled(), right5);
            EXPECT_TRUE(w.cb_edittask->isVisible());
            // The edit button lies exactly over the disabled save button, so the two have to share
            // one geometry.
            EXPECT_EQ(w.cb_edittask->geometry(), w.cb_save->geometry());
            w.close();
        });
    }
}

TEST_F(bctask_window_test, AnEditedTaskKeepsItsMarks) {
    // Both marks start at 1, because a new task has them at 0 and a save that set them afresh
    // would show.
    sql(QStringLiteral(
        "insert into bc_t_bctask (taskid, tasktopic, begtime, endtime, interval, timeout, "
        "bcflag, stopflag) values (3, '课间操', '1900-01-01 10:00:00', '1900-01-01 10:00:00', 0, 0, 1, 1)"));
    EXPECT_EQ(open<bc_w_view_bctask>(window, QStringLiteral("#1E#2 3 #3"),
                                     [&](bc_w_view_bctask& w) {
                                         EXPECT_EQ(w.windowTitle(), "编辑播音任务");
                                         w.dw_1->setitem(1, QStringLiteral("tasktopic"),
                                                         QStringLiteral("眼保健操"));
                                         w.cb_save->click();
                                     }),
              "T");
    // Joins three columns into one text, the new topic followed by the two marks, so a single
    // comparison covers them.
    EXPECT_EQ(
        db_value(QStringLiteral("select tasktopic || bcflag || stopflag from bc_t_bctask where taskid = 3"))
            .toString(),
        "眼保健操11");
}

class bctask_buttons_test : public bctask_window_test {
  protected:
    void SetUp() override {
        // The base set-up comes first, since the rows below need its database.
        bctask_window_test::SetUp();
        sql(QStringLiteral(
            "insert into bc_t_bctask (taskid, tasktopic, taskcontent, begtime, endtime, vsid, bmid, "
            "dingflag, bcflag) values (3, '课间操', '请做操', '1900-01-01 10:00:00', "
            "'1900-01-01 10:00:00', 2, 3, 1, 0);"
            "insert into bc_t_bctask (taskid, tasktopic, taskcontent, bcflag) values (5, '午休', '午休了', "
            "0)"));
    }
    // Asks the table and not the form, so it shows what was really stored.
    int mark() { return db_value(QStringLiteral("select bcflag from bc_t_bctask where taskid = 3")).toInt(); }
};

TEST_F(bctask_buttons_test, TheImmediateBroadcastMarksTheTaskOnlyOnceItsStoredTextIsSpoken) {
    // A text the engine refuses still counts as one play and closes the window, but the mark stays
    // 0. When something is already being spoken or the task is gone, the engine isn't called, a
    // message says why and the window stays open.
    const struct {
        const char* name;
        bool busy, speaks, gone;
        int plays;
        int mark;
        QString message;
        bool closes;
    } cases[] = {
        {"spoken", false, true, false, 1, 1, {}, true},
        {"refused by the engine", false, false, false, 1, 0, {}, true},
        {"already speaking", true, true, false, 0, 0, QStringLiteral("系统正在播音，不可操作！"), false},
        {"task deleted meanwhile", false, true, true, 0, 0, QStringLiteral("该播音任务已被删除，无法播音！"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("update bc_t_bctask set bcflag = 0"));
        bc_w_main& m = make_main();
        // stored_text::speaker refuses while this flag is set, so it has to be in place before the
        // click.
        m.ib_broadcast = c.busy;
        engine.speaks = c.speaks;
        engine.plays.clear();
        boxes.calls.clear();
        bc_w_view_bctask w;
        bool open_after = false;
        open<bc_w_view_bctask>(w, QStringLiteral("#1V#23#3"), [&](bc_w_view_bctask& w) {
            // Makes the form differ from the table: the engine has to be given the stored 请做操 and
            // not this text.
            w.dw_1->setitem(1, QStringLiteral("taskcontent"), QStringLiteral("表单里的文字"));
            // Removed after the form was loaded, so the form still shows the task while the read
            // made by the click finds no row.
            if (c.gone)
                sql(QStringLiteral("delete from bc_t_bctask where taskid = 3"));
            w.cb_nowbc->click();
            // Taken directly after the click, so it tells whether the click itself closed the
            // window.
            open_after = w.isVisible();
        });
        ASSERT_EQ(int(engine.plays.size()), c.plays);
        if (c.plays) {
            const auto& p = engine.plays.front();
            EXPECT_EQ(p.content, "请做操");
            EXPECT_EQ(p.vsid, 2);
            EXPECT_EQ(p.bmid, 3);
            EXPECT_TRUE(p.ding);
            EXPECT_TRUE(p.msg);
            EXPECT_EQ(p.stored_mark.toInt(), 0) << "the mark comes after the text started";
            EXPECT_EQ(m.tab_b->currentIndex(), 0);
        }
        // A deleted task has no row whose mark could be read.
        if (!c.gone) {
            EXPECT_EQ(mark(), c.mark);
        }
        EXPECT_EQ(open_after, !c.closes);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.calls.empty());
        } else {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(boxes.last().title, "校园广播");
        }
        // Puts task 3 back unmarked for the next case, since one case marks it and another removes
        // it. The delete comes first so that the insert doesn't meet a row with the same key.
        sql(QStringLiteral(
            "delete from bc_t_bctask where taskid = 3;"
            "insert into bc_t_bctask (taskid, tasktopic, taskcontent, vsid, bmid, dingflag, bcflag) "
            "values (3, '课间操', '请做操', 2, 3, 1, 0)"));
    }
}

TEST_F(bctask_buttons_test, AMarkThatCannotBeStoredIsReported) {
    make_main();
    // The table refuses the update after the text has started, and what is being spoken can't be
    // taken back. The outcome is therefore one play, one reported database error and a mark still
    // at 0.
    refuse_updates(QStringLiteral("bc_t_bctask"));
    expect_dberror();
    bc_w_view_bctask w;
    open<bc_w_view_bctask>(w, QStringLiteral("#1V#23#3"), [&](bc_w_view_bctask& w) { w.cb_nowbc->click(); });
    EXPECT_EQ(engine.plays.size(), 1u);
    ASSERT_EQ(dberrors.size(), 1);
    EXPECT_TRUE(dberrors.front().contains("refused")) << dberrors.front().toStdString();
    EXPECT_EQ(mark(), 0);
}

TEST_F(bctask_buttons_test, ADraftReplacesTheTextAndCountsAsAnEdit) {
    // The text field holds 32000 characters: a draft of exactly that length goes in, and one of
    // 32001 is refused whole instead of being cut. A cancelled or refused import leaves both the
    // old text and ib_edit as they were.
    const struct {
        const char* name;
        QString answer;  // the picker's
        bool delete_it;  // the draft vanishes before it is read
        QString text;
        bool edited;
        QString message;
        int length = 0;  // the draft's text made this long
    } cases[] = {
        {"cancelled", QString(), false, QStringLiteral("原来的"), false, {}},
        {"picked", QStringLiteral("9"), false, QStringLiteral("放学了，注意安全"), true, {}},
        {"gone", QStringLiteral("9"), true, QStringLiteral("原来的"), false,
         QStringLiteral("该文稿已被删除，无法导入！")},
        {"as long as the field holds",
         QStringLiteral("9"),
         false,
         QString(32000, QChar(u'播')),
         true,
         {},
         32000},
        {"longer than the field holds", QStringLiteral("9"), false, QStringLiteral("原来的"), false,
         QStringLiteral("文稿超过32000个字符，不能导入！"), 32001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.calls.clear();
        bc_w_view_bctask w;
        QString text;
        // Starts as true, so the cases that expect false fail if the steps don't get as far as
        // reading ib_edit.
        bool edited = true;
        open<bc_w_view_bctask>(w, QStringLiteral("#1E#25#3"), [&](bc_w_view_bctask& w) {
            w.dw_1->setitem(1, QStringLiteral("taskcontent"), QStringLiteral("原来的"));
            // The picker opens within the click on cb_import, so its handler has to be queued
            // before that click.
            handlers.push_back([&](QWidget* picker) {
                EXPECT_EQ(picker->windowTitle(), "请选择播音文稿");
                if (c.delete_it)
                    sql(QStringLiteral("delete from bc_t_draft where draftid = 9"));
                // The draft is lengthened while the picker is open. The window must therefore go
                // by the text it reads after the picker has answered with the key.
                if (c.length > 0)
                    sql(QStringLiteral("update bc_t_draft set draftcontent = '%1' where draftid = 9")
                            .arg(QString(c.length, QChar(u'播'))));
                close_with_return(picker, c.answer);
            });
            w.cb_import->click();
            text = *w.dw_1->getitemstring(1, QStringLiteral("taskcontent"));
            edited = w.ib_edit;
            // Cleared so that closing doesn't ask about unsaved changes, which would add a box to
            // those checked below.
            w.ib_edit = false;
            w.close();
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(boxes.calls.empty(), c.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes.last().text, c.message);
        }
        // Restores draft 9 for the next case, whether this one deleted it, lengthened it or left
        // it alone.
        sql(QStringLiteral("insert or replace into bc_t_draft values (9, '放学', '放学了，注意安全')"));
    }
}

TEST_F(bctask_buttons_test, ATextFileReplacesTheTextAndClosingAsksAboutIt) {
    // The name ends in .log although the dialog offers *.txt, so the import mustn't depend on the
    // ending. The spaces around the text have to be gone afterwards.
    const QString file = write_file(QStringLiteral("notice.log"), QStringLiteral(" 明天停电 ").toUtf8());
    // One answer for each click on cb_loadtxt: the first dialog is cancelled, the second gives the
    // file.
    answer_dialogs({QString(), file});
    boxes.answers = {2};  // No: leave without saving
    bc_w_view_bctask w;
    QString after_cancel, after_import;
    EXPECT_EQ(
        open<bc_w_view_bctask>(w, QStringLiteral("#1E#25#3"),
                               [&](bc_w_view_bctask& w) {
                                   w.cb_loadtxt->click();
                                   after_cancel = *w.dw_1->getitemstring(1, QStringLiteral("taskcontent"));
                                   EXPECT_FALSE(w.ib_edit);
                                   w.cb_loadtxt->click();
                                   after_import = *w.dw_1->getitemstring(1, QStringLiteral("taskcontent"));
                                   // The import counts as an edit, so leaving brings up the
                                   // question about unsaved changes. The prepared No closes the
                                   // window with an empty answer, and the table keeps 午休了.
                                   w.cb_cancel->click();
                               }),
        "");
    EXPECT_EQ(after_cancel, "午休了");
    EXPECT_EQ(after_import, "明天停电");
    EXPECT_EQ(dialogs,
              QStringList({"请选择文本文件|文本文件(*.txt),*.txt", "请选择文本文件|文本文件(*.txt),*.txt"}));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, "数据已经变动,要保存吗?");
    EXPECT_EQ(db_value(QStringLiteral("select taskcontent from bc_t_bctask where taskid = 5")).toString(),
              "午休了");
}

TEST_F(bctask_buttons_test, EditOpensTheViewedTaskAndRefreshesThePageAfterASave) {
    bc_w_main& m = make_main();
    int list_loads = 0, content_loads = 0;
    // Counts the loads of the task page's list and of its content, each of which has to happen
    // once after the save.
    m.tab_b->tabpage_bctask->dw_bctask->retrieve_body = [&] { ++list_loads; };
    m.tab_b->tabpage_bctask->dw_bctask_bccontent->retrieve_body = [&] { ++content_loads; };
    // Without the right the edit button is disabled and the click changes nothing. That run comes
    // first, so the counts of 1 checked in the second run also prove that the first loaded
    // nothing.
    for (const bool right6 : {false, true}) {
        SCOPED_TRACE(right6);
        gb_right6 = right6;
        // Filled before each run, so finding it empty afterwards proves that the edit cleared it,
        // and finding the date proves that nothing touched it.
        m.is_refreshflag = QStringLiteral("20240306");
        bc_w_view_bctask w;
        QString editor_title, editor_topic;
        bool enabled = false;
        if (right6)
            handlers.push_back([&](QWidget* e) {
                // The cast isn't checked at run time; it rests on the edit button opening a second
                // window of this same class.
                auto* editor = static_cast<bc_w_view_bctask*>(e);
                editor_title = editor->windowTitle();
                editor_topic = *editor->dw_1->getitemstring(1, QStringLiteral("tasktopic"));
                editor->dw_1->setitem(1, QStringLiteral("tasktopic"), QStringLiteral("课间操改"));
                editor->cb_save->click();
            });
        EXPECT_EQ(open<bc_w_view_bctask>(w, QStringLiteral("#1V#23#3"),
                                         [&](bc_w_view_bctask& w) {
                                             enabled = w.cb_edittask->isEnabled();
                                             w.cb_edittask->click();
                                             // With the right, the viewer is no longer visible
                                             // once the click returns; without it, the viewer
                                             // stays. The close below therefore matters in the run
                                             // without the right.
                                             EXPECT_NE(w.isVisible(), right6);
                                             w.close();
                                         }),
                  "");
        EXPECT_EQ(enabled, right6);
        if (right6) {
            EXPECT_EQ(editor_title, "编辑播音任务");
            EXPECT_EQ(editor_topic, "课间操");
            EXPECT_EQ(list_loads, 1);
            EXPECT_EQ(content_loads, 1);
            EXPECT_TRUE(m.is_refreshflag.isEmpty());
            EXPECT_EQ(
                db_value(QStringLiteral("select tasktopic from bc_t_bctask where taskid = 3")).toString(),
                "课间操改");
        } else {
            // One opened window is the viewer itself, so no editor was shown.
            EXPECT_EQ(opened.size(), 1);
            EXPECT_EQ(m.is_refreshflag, "20240306");
        }
    }
}

}  // namespace
