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
QDateTime at(int h, int m) {
    return QDateTime(QDate(1900, 1, 1), QTime(h, m));
}

class bctask_window_test : public broadcasting_test {
  protected:
    bc_w_view_bctask window;
};

TEST_F(bctask_window_test, ANewTaskStartsAsOneBroadcastAtThisMinuteForAWeek) {
    sql(QStringLiteral("insert into bc_t_bctask (taskid, tasktopic) values (7, '旧任务')"));
    QString title, column;
    QVariantList values;
    EXPECT_EQ(open<bc_w_view_bctask>(
                  window, QStringLiteral("#1N#2"),
                  [&](bc_w_view_bctask& w) {
                      title = w.windowTitle();
                      column = w.dw_1->getcolumnname();
                      for (const char* c : {"taskid", "begdate", "enddate", "begtime", "endtime", "interval",
                                            "timeout", "tasklevel", "vsid", "bmid", "dingflag", "weekflag1",
                                            "weekflag7", "bcflag", "stopflag"})
                          values << w.dw_1->getitem(1, QString::fromLatin1(c));
                      EXPECT_FALSE(w.cb_nowbc->isEnabled());
                      EXPECT_TRUE(w.cb_import->isEnabled());
                      EXPECT_TRUE(w.cb_edittask->isHidden());
                      // 0 is "no limit": the spin goes down to it.
                      w.dw_1->setcolumn(QStringLiteral("timeout"));
                      QApplication::processEvents();
                      auto* spin = qobject_cast<QSpinBox*>(QApplication::focusWidget());
                      ASSERT_NE(spin, nullptr);
                      EXPECT_EQ(spin->minimum(), 0);
                      EXPECT_EQ(spin->maximum(), 1440);
                      w.dw_1->setitem(1, QStringLiteral("tasktopic"), QStringLiteral("升旗"));
                      w.cb_save->click();
                  }),
              "T");
    EXPECT_EQ(title, "增加播音任务");
    EXPECT_EQ(column, "tasktopic");
    const QVariantList expected = {
        8, on_day(3, 6), on_day(3, 13), at(9, 30), at(9, 30), 0, 0, 5, 1, 0, 1, 1, 1, 0, 0};
    ASSERT_EQ(values.size(), expected.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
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
    const QVariant none;
    const struct {
        const char* name;
        QVariant begdate, enddate, begtime, endtime, interval, timeout;
        QString topic;
        QString message;     // empty: saved
        const char* column;  // where the cursor goes after a refusal
        int saved_interval;
        QDateTime saved_end;
    } cases[] = {
        {"one minute drops the interval",
         on_day(3, 1),
         on_day(3, 9),
         at(8, 0),
         at(8, 0),
         5,
         0,
         "a",
         {},
         "",
         0,
         at(8, 0)},
        {"interval 0 shrinks the window",
         on_day(3, 1),
         on_day(3, 9),
         at(8, 0),
         at(9, 0),
         0,
         0,
         "a",
         {},
         "",
         0,
         at(8, 0)},
        {"interval not above time-out",
         on_day(3, 1),
         on_day(3, 9),
         at(8, 0),
         at(9, 0),
         5,
         5,
         "a",
         QStringLiteral("执行间隔时间至少比超时时长大1分钟！"),
         "timeout",
         0,
         {}},
        {"interval one above time-out",
         on_day(3, 1),
         on_day(3, 9),
         at(8, 0),
         at(9, 0),
         6,
         5,
         "a",
         {},
         "",
         6,
         at(9, 0)},
        {"no time-out, any interval",
         on_day(3, 1),
         on_day(3, 9),
         at(8, 0),
         at(9, 0),
         1,
         0,
         "a",
         {},
         "",
         1,
         at(9, 0)},
        {"same day is fine",
         on_day(3, 9),
         on_day(3, 9),
         at(8, 0),
         at(9, 0),
         30,
         10,
         "a",
         {},
         "",
         30,
         at(9, 0)},
        {"dates the wrong way round come first",
         on_day(3, 10),
         on_day(3, 9),
         at(8, 0),
         at(8, 0),
         0,
         0,
         "",
         QStringLiteral("任务开始日期大于结束日期,请修改!"),
         "begdate",
         0,
         {}},
        {"times the wrong way round",
         on_day(3, 1),
         on_day(3, 9),
         at(9, 0),
         at(8, 59),
         0,
         0,
         "a",
         QStringLiteral("任务开始时间大于结束时间,请修改!"),
         "begtime",
         0,
         {}},
        {"negative interval",
         on_day(3, 1),
         on_day(3, 9),
         at(8, 0),
         at(9, 0),
         -1,
         0,
         "a",
         QStringLiteral("执行间隔必须>=0"),
         "interval",
         0,
         {}},
        {"negative time-out",
         on_day(3, 1),
         on_day(3, 9),
         at(8, 0),
         at(9, 0),
         5,
         -1,
         "a",
         QStringLiteral("超时时长必须>=0"),
         "timeout",
         0,
         {}},
        {"empty dates pass", none, on_day(3, 9), at(8, 0), at(9, 0), 10, 0, "a", {}, "", 10, at(9, 0)},
        {"empty end time passes", on_day(3, 1), on_day(3, 9), at(8, 0), none, 0, 0, "a", {}, "", 0, {}},
        {"then the name is required",
         on_day(3, 1),
         on_day(3, 9),
         at(8, 0),
         at(8, 0),
         0,
         0,
         "",
         QStringLiteral("字段:任务名称,没有输入数据,请输入!"),
         "tasktopic",
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from bc_t_bctask"));
        boxes.calls.clear();
        bc_w_view_bctask w;
        QString column;
        const QString answer = open<bc_w_view_bctask>(w, QStringLiteral("#1N#2"), [&](bc_w_view_bctask& w) {
            w.dw_1->setitem(1, QStringLiteral("tasktopic"), QString::fromUtf8(c.topic.toUtf8()));
            w.dw_1->setitem(1, QStringLiteral("begdate"), c.begdate);
            w.dw_1->setitem(1, QStringLiteral("enddate"), c.enddate);
            w.dw_1->setitem(1, QStringLiteral("begtime"), c.begtime);
            w.dw_1->setitem(1, QStringLiteral("endtime"), c.endtime);
            w.dw_1->setitem(1, QStringLiteral("interval"), c.interval);
            w.dw_1->setitem(1, QStringLiteral("timeout"), c.timeout);
            w.cb_save->click();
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
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
            EXPECT_EQ(boxes.last().title, c.column == std::string("tasktopic") ? "提示" : "校园广播");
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
        gb_right5 = right5;
        bc_w_view_bctask w;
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
            EXPECT_EQ(w.cb_edittask->geometry(), w.cb_save->geometry());
            w.close();
        });
    }
}

TEST_F(bctask_window_test, AnEditedTaskKeepsItsMarks) {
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
    EXPECT_EQ(
        db_value(QStringLiteral("select tasktopic || bcflag || stopflag from bc_t_bctask where taskid = 3"))
            .toString(),
        "眼保健操11");
}

}  // namespace
