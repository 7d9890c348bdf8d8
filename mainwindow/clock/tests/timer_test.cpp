/*
 * Runs the main window through single ticks at chosen moments and checks what each leaves behind:
 * the labels, the day lists, the refresh mark, the icon and the calls that reach the recording
 * engines. The fixture gives Monday a working period and every day list one row; a test then
 * changes rows, settings or flags and ticks again. State carries over between ticks, above all
 * is_refreshflag, which holds the date of the last load, so the order of steps within a test
 * matters. The remaining tests check the delay to the next second and the watch on the system
 * clock.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPalette>
#include <QTimer>

#include "app/bc_w_splash.h"
#include "app/globals.h"
#include "mainwindow/clock/second_ticker.h"
#include "mainwindow/clock/tests/clock_fixture.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"

namespace {

// These texts have one space before the developer part, while the branded ones further down have
// two; the comparisons are exact, so the spacing counts.
const QString unbranded_working =
    QStringLiteral("感谢您使用Vexlo播音专家·咨询热线:400-100(王工) 开发商:维思软件开发有限公司");
const QString unbranded_outside =
    QStringLiteral("非工作时段系统停止工作·咨询热线:400-100(王工) 开发商:维思软件开发有限公司");

// Writes one key of the oem section; an empty value takes the setting away. The tests call it
// between ticks, and the next tick must already show the change.
void brand(const QString& key, const QString& value) {
    ASSERT_EQ(setprofilestring(runtime_paths::bare_name(QStringLiteral("oem.ini")), QStringLiteral("oem"),
                               key, value),
              1);
}

class timer_test : public clock_fixture {
  protected:
    timer_test() {
        // Monday's period 08:00 to 17:00; the day lists have a row each.
        set_work(1, QTime(8, 0), QTime(17, 0));
        // The bell rings on all seven weekdays and both tasks run until the following Monday, so a
        // tick on the next day still finds them.
        add_bell(1, QTime(9, 30), QStringLiteral("1111111"), 0);
        add_bctask(1, monday(0, 0), monday(0, 0).addDays(7));
        add_playtask(1, monday(0, 0), monday(0, 0).addDays(7));
        w->ib_lingtask = true;
    }
    // QColor::rgb() carries the alpha in its top byte; the mask leaves only red, green and blue
    // for the comparison.
    long colour() const { return long(w->st_status->palette().color(QPalette::WindowText).rgb() & 0xffffff); }
    QList<qint32> bells() const { return ids(*w->dw_lingtask_today); }
    QList<qint32> bctasks() const { return ids(*w->dw_bctask_today); }
    QList<qint32> playtasks() const { return ids(*w->dw_playtask_today); }
    // Stored colour numbers have red in the lowest byte, the reverse of Qt's order: 255 is red and
    // becomes 0xff0000, while 16711680 is blue and becomes 0x0000ff. Both sides of a comparison
    // must therefore be in Qt's order.
    static long rgb(long stored) { return long(pb_color(stored).rgb() & 0xffffff); }
};

TEST_F(timer_test, first_working_tick_loads_the_day_and_shows_the_working_text) {
    open_popup(new bc_w_splash);
    ASSERT_NE(bc_w_splash::current(), nullptr);
    tick_at(monday(9, 0));
    EXPECT_EQ(bc_w_splash::current(), nullptr);
    // The first tick has no earlier text to show, so the clock label is still empty.
    EXPECT_EQ(w->st_time->text(), QString());
    EXPECT_EQ(w->st_status->text(), unbranded_working);
    EXPECT_EQ(colour(), rgb(16711680));
    EXPECT_EQ(w->is_refreshflag, QStringLiteral("20260302"));
    EXPECT_EQ(bells(), QList<qint32>{1});
    EXPECT_EQ(bctasks(), QList<qint32>{1});
    EXPECT_EQ(playtasks(), QList<qint32>{1});
    // The playlist is chosen from the reloaded lists.
    EXPECT_EQ(others.calls,
              (QStringList{QStringLiteral("wf_broadcast_bclist"), QStringLiteral("wf_player_playlist")}));
    // The clock label shows the text of the tick before.
    tick_at(monday(9, 0, 1));
    EXPECT_EQ(w->st_time->text(), QStringLiteral("【工作时段：08:00 至 17:00 现在时间：09:00:00】"));
}

TEST_F(timer_test, reloads_once_per_date_after_the_mark_is_cleared_and_after_a_clock_change) {
    tick_at(monday(9, 0));
    // Each step adds a one-day task before its tick, so a reload can be told from a list left as
    // it was by the new id.
    add_bctask(2, monday(0, 0), monday(0, 0));
    tick_at(monday(9, 0, 1));
    EXPECT_EQ(bctasks(), QList<qint32>{1}) << "the same date does not reload";
    EXPECT_EQ(others.count("wf_broadcast_bclist"), 1);

    w->is_refreshflag.clear();  // a page changed a task
    tick_at(monday(9, 0, 2));
    EXPECT_EQ(bctasks(), (QList<qint32>{1, 2}));
    EXPECT_EQ(others.count("wf_broadcast_bclist"), 2);

    add_bctask(3, monday(0, 0), monday(0, 0));
    // The signal is emitted by hand in place of a real change of the system clock. It only clears
    // the mark; the lists stay as they are until the next tick reloads them.
    emit engine->clock_watch().changed();
    EXPECT_EQ(w->is_refreshflag, QString());
    tick_at(monday(9, 0, 3));
    EXPECT_EQ(bctasks(), (QList<qint32>{1, 2, 3}));

    // The window's time-change event does the same.
    add_bctask(4, monday(0, 0), monday(0, 0));
    w->ue_timechange(0, 0);
    tick_at(monday(9, 0, 4));
    EXPECT_EQ(bctasks(), (QList<qint32>{1, 2, 3, 4}));

    // The next date reloads with that date: the tasks that ended yesterday are gone.
    set_work(2, QTime(0, 0), QTime(0, 0));
    // Tuesday's equal begin and end make the whole day working time, so this tick loads. Tasks 2
    // to 4 ended on Monday and drop out, while task 1 runs on to 9 March.
    tick_at(monday(9, 0).addDays(1));
    EXPECT_EQ(w->is_refreshflag, QStringLiteral("20260303"));
    EXPECT_EQ(bctasks(), QList<qint32>{1});
}

TEST_F(timer_test, a_period_across_midnight_reloads_with_the_new_date) {
    set_work(1, QTime(18, 0), QTime(2, 0));
    // Task 2 belongs to Tuesday alone, so its appearance at 00:00 proves a reload for the new
    // date, although the period that began on Monday is still running.
    add_bctask(2, monday(0, 0).addDays(1), monday(0, 0).addDays(1));
    tick_at(monday(23, 59, 59));
    EXPECT_EQ(bctasks(), QList<qint32>{1});
    tick_at(monday(0, 0).addDays(1));
    EXPECT_TRUE(w->ib_work);
    EXPECT_EQ(w->is_refreshflag, QStringLiteral("20260303"));
    EXPECT_EQ(bctasks(), (QList<qint32>{1, 2}));
}

TEST_F(timer_test, outside_working_time_every_tick_empties_the_lists_and_stops_all_output) {
    bc_o_dw* bclist = w->tab_b->tabpage_bc->dw_bclist;
    // A minimal one-column list with one row gives the broadcast page something to lose when the
    // tick empties it.
    dw_object lines(QStringLiteral("lines"));
    lines.add_column({.name = QStringLiteral("taskid"), .type = QStringLiteral("long")});
    bclist->set_dataobject(lines);
    bclist->insertrow(0);

    // A tick inside the period fills the lists first; otherwise their being empty later would
    // prove nothing.
    tick_at(monday(16, 59, 59));
    ASSERT_EQ(bells(), QList<qint32>{1});
    w->ib_broadcast = true;
    w->ib_ling = true;
    others.calls.clear();

    // The end minute still counts as working time up to 17:00:59, so 17:01 is the first moment
    // outside.
    tick_at(monday(17, 1));
    EXPECT_FALSE(w->ib_work);
    EXPECT_EQ(w->st_status->text(), unbranded_outside);
    EXPECT_EQ(colour(), rgb(255));
    EXPECT_EQ(bells(), QList<qint32>{});
    EXPECT_EQ(bctasks(), QList<qint32>{});
    EXPECT_EQ(playtasks(), QList<qint32>{});
    EXPECT_EQ(bclist->rowcount(), 0);
    // The playlist choice comes before the two stops, and the comparison holds the tick to that
    // order.
    EXPECT_EQ(others.calls,
              (QStringList{QStringLiteral("wf_player_playlist"), QStringLiteral("wf_player_stop"),
                           QStringLiteral("wf_broadcast_stop")}));
    // The flag was set by hand above. The clock engine is the real one here, so clearing it is the
    // engine's own work and leaves no entry in the recorded calls.
    EXPECT_FALSE(w->ib_ling) << "the bell is stopped";
    EXPECT_EQ(w->is_refreshflag, QString());

    // The speech is stopped only while a text is spoken, the bell only while one rings; the player always.
    w->ib_broadcast = false;
    others.calls.clear();
    tick_at(monday(17, 1, 1));
    EXPECT_EQ(others.calls,
              (QStringList{QStringLiteral("wf_player_playlist"), QStringLiteral("wf_player_stop")}));

    // Back inside: the first working tick reloads everything, the second nothing.
    tick_at(monday(8, 0).addDays(7));
    EXPECT_EQ(bells(), QList<qint32>{1});
    EXPECT_EQ(w->st_status->text(), unbranded_working);
    // The calls were last cleared before the tick at 17:01:01, so this one entry comes from the
    // first tick back inside.
    EXPECT_EQ(others.count("wf_broadcast_bclist"), 1);
}

TEST_F(timer_test, the_first_tick_outside_working_time_leaves_the_mark_empty) {
    tick_at(monday(7, 0));
    EXPECT_FALSE(w->ib_work);
    EXPECT_EQ(w->is_refreshflag, QString());
    EXPECT_EQ(others.count("wf_player_stop"), 1);
    // No text is being spoken at the start, so the speech engine gets no stop, whereas the player
    // gets one even though nothing has been loaded yet.
    EXPECT_EQ(others.count("wf_broadcast_stop"), 0);
}

TEST_F(timer_test, a_contact_or_company_not_set_is_left_out_of_the_status_line) {
    // The heading stays as soon as either the telephone or the name is set, and the brackets come
    // with the name. The company is given in short form and the line adds the rest of its name.
    const struct {
        const char *tel, *name, *company, *text;
    } cases[] = {
        {"", "", "", "感谢您使用Vexlo播音专家"},
        {"400-100", "", "", "感谢您使用Vexlo播音专家·咨询热线:400-100"},
        {"", "王工", "", "感谢您使用Vexlo播音专家·咨询热线:(王工)"},
        {"", "", "维思", "感谢您使用Vexlo播音专家 开发商:维思软件开发有限公司"},
    };
    int day = 0;
    for (const auto& c : cases) {
        gs_tel = QString::fromUtf8(c.tel);
        gs_myname = QString::fromUtf8(c.name);
        gs_company = QString::fromUtf8(c.company);
        // Steps of seven days keep each case on a Monday at 09:00, inside the working period, with
        // a date not loaded before.
        tick_at(monday(9, 0).addDays(7 * day++));
        EXPECT_EQ(w->st_status->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(timer_test, a_branded_installation_shows_its_texts_and_flips_the_icon_while_working) {
    brand(QStringLiteral("软件名"), QStringLiteral("校园广播"));
    brand(QStringLiteral("公司名"), QStringLiteral("某公司"));
    brand(QStringLiteral("联系人"), QStringLiteral("李老师"));
    tick_at(monday(9, 0));
    // No telephone: the text runs straight on to the bracket.
    EXPECT_EQ(w->st_status->text(), QStringLiteral("感谢您使用校园广播·咨询热线:(李老师)  开发商:某公司"));
    EXPECT_EQ(gs_sysname, QStringLiteral("校园广播"));
    EXPECT_EQ(w->Icon(), QStringLiteral("1.ico"));
    tick_at(monday(9, 0, 1));
    EXPECT_EQ(w->Icon(), QStringLiteral("2.ico"));
    tick_at(monday(9, 0, 2));
    EXPECT_EQ(w->Icon(), QStringLiteral("1.ico"));

    brand(QStringLiteral("电话"), QStringLiteral("123"));
    tick_at(monday(17, 30));
    EXPECT_EQ(w->st_status->text(),
              QStringLiteral("非工作时段系统停止工作·咨询热线:123(李老师)  开发商:某公司"));
    EXPECT_EQ(w->Icon(), QStringLiteral("1.ico")) << "outside working time the icon stands still";

    // The name taken away: unbranded texts, the built-in name, the icon stops where it was.
    brand(QStringLiteral("软件名"), QString());
    tick_at(monday(9, 0, 3).addDays(7));
    // The company, contact and telephone are still in the settings file, yet the unbranded text
    // returns in full: the software name alone decides whether the installation counts as branded.
    EXPECT_EQ(w->st_status->text(), unbranded_working);
    EXPECT_EQ(gs_sysname, QStringLiteral("Vexlo播音专家"));
    EXPECT_EQ(w->Icon(), QStringLiteral("1.ico"));
}

TEST_F(timer_test, wf_setstatus_takes_the_three_colour_names_in_any_case_and_nothing_else) {
    struct colour_case {
        const char* name;
        long expected;  // -1: unchanged
    };
    const colour_case cases[] = {{"RED", 255},   {"green", 65280}, {"Blue", 16711680},
                                 {"YELLOW", -1}, {"", -1},         {"red ", -1}};
    for (const colour_case& c : cases) {
        // Each case starts from a known green text, so an ignored call can be seen in both. An
        // unknown colour name drops the new text as well, and "red " shows that blanks are not
        // trimmed.
        w->wf_setstatus(QStringLiteral("before"), QStringLiteral("GREEN"));
        w->wf_setstatus(QStringLiteral("after"), QString::fromLatin1(c.name));
        EXPECT_EQ(w->st_status->text(), c.expected < 0 ? QStringLiteral("before") : QStringLiteral("after"))
            << c.name;
        EXPECT_EQ(colour(), rgb(c.expected < 0 ? 65280 : c.expected)) << c.name;
    }
}

// The delay is the rest of the current second plus 2 ms: at .300 it is 700 + 2 = 702. Exactly on a
// second it is a full 1000 + 2, not 2.
TEST(second_ticker, waits_until_just_after_the_next_second_of_the_runtime_clock) {
    const QDateTime base(QDate(2026, 3, 2), QTime(8, 0, 0));
    EXPECT_EQ(second_ticker::delay_to_next_second(base), 1002);
    EXPECT_EQ(second_ticker::delay_to_next_second(base.addMSecs(300)), 702);
    EXPECT_EQ(second_ticker::delay_to_next_second(base.addMSecs(999)), 3);
}

TEST_F(timer_test, the_window_timer_is_kept_on_the_second_boundary) {
    QTimer* t = w->window_timer();
    t->start(1000);
    tick_at(monday(9, 0, 0, 340));
    EXPECT_TRUE(t->isActive());
    // The tick came 340 ms into the second, so the running timer is set to 1000 - 340 + 2 = 662
    // ms.
    EXPECT_EQ(t->interval(), 662);
    t->stop();
    tick_at(monday(9, 0, 1, 340));
    EXPECT_FALSE(t->isActive()) << "a stopped window timer stays stopped";
}

// Checks only that the watch is in place on the real system; how the window answers a change is
// tested above through the emitted signal.
TEST(clock_change_watch, watches_the_system_clock) {
    clock_change_watch watch;
    EXPECT_TRUE(watch.watching());
}

}  // namespace
