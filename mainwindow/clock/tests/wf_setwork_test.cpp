/*
 * Checks how wf_setwork decides whether a moment is working time and what it writes to
 * is_worktime. The parameterised test stores the periods of a case over the installed ones, moves
 * the fixed clock and calls wf_setwork directly, without a window tick. Separate tests cover what
 * a table of periods cannot express: a missing row, a null time and a row edited between two
 * calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mainwindow/clock/tests/clock_fixture.h"

namespace {

struct period {
    int day;
    ntime begin;
    ntime end;
};

struct work_case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<period> rows;  // on top of the installation's 00:00 to 23:59 every day
    QDateTime moment;
    bool working;
    const char* text;  // the working-period text; "" for none
};

QTime hm(int h, int m) {
    return QTime(h, m);
}

// The day after monday(), weekday 2; its small hours test the periods that began on Monday.
QDateTime tuesday(int h, int m, int s = 0) {
    return monday(h, m, s).addDays(1);
}

class wf_setwork_test : public clock_fixture, public ::testing::WithParamInterface<work_case> {};

TEST_P(wf_setwork_test, sets_the_flag_and_the_text_from_the_period_that_applies) {
    const work_case& c = GetParam();
    for (const period& p : c.rows)
        set_work(p.day, p.begin, p.end);
    clock.set(c.moment);
    w->wf_setwork();
    EXPECT_EQ(w->ib_work, c.working);
    EXPECT_EQ(w->is_worktime, QString::fromUtf8(c.text));
}

// Whole minutes are compared and both ends belong to the period: 08:00 to 17:00 runs from 08:00:00
// through 17:00:59. A begin later than the end crosses midnight, so 18:00 to 02:00 on Monday
// covers Monday 23:30 and Tuesday 01:30. The change of row at 06:00 cuts longer periods: with
// Monday 22:00 to 06:30, Tuesday 05:59 is working time, but at 06:15 Tuesday's own 08:00 to 17:00
// applies and says no.
const work_case work_cases[] = {
    {"before_the_begin_minute",
     {{1, hm(8, 0), hm(17, 0)}},
     monday(7, 59, 59),
     false,
     "【工作时段：08:00 至 17:00 现在时间：07:59:59】"},
    {"at_the_begin_minute",
     {{1, hm(8, 0), hm(17, 0)}},
     monday(8, 0),
     true,
     "【工作时段：08:00 至 17:00 现在时间：08:00:00】"},
    {"through_the_end_minute",
     {{1, hm(8, 0), hm(17, 0)}},
     monday(17, 0, 59),
     true,
     "【工作时段：08:00 至 17:00 现在时间：17:00:59】"},
    {"after_the_end_minute",
     {{1, hm(8, 0), hm(17, 0)}},
     monday(17, 1),
     false,
     "【工作时段：08:00 至 17:00 现在时间：17:01:00】"},
    {"shows_the_period_and_the_time",
     {{1, hm(7, 30), hm(18, 0)}},
     monday(9, 15, 2),
     true,
     "【工作时段：07:30 至 18:00 现在时间：09:15:02】"},
    {"across_midnight_in_the_evening",
     {{1, hm(18, 0), hm(2, 0)}},
     monday(23, 30),
     true,
     "【工作时段：18:00 至 02:00 现在时间：23:30:00】"},
    {"across_midnight_next_night",
     {{1, hm(18, 0), hm(2, 0)}, {2, hm(9, 0), hm(10, 0)}},
     tuesday(1, 30),
     true,
     "【工作时段：18:00 至 02:00 现在时间：01:30:00】"},
    {"across_midnight_after_its_end",
     {{1, hm(18, 0), hm(2, 0)}},
     tuesday(2, 1),
     false,
     "【工作时段：18:00 至 02:00 现在时间：02:01:00】"},
    {"ending_at_midnight",
     {{1, hm(8, 0), hm(0, 0)}},
     tuesday(0, 0, 30),
     true,
     "【工作时段：08:00 至 00:00 现在时间：00:00:30】"},
    // Before 06:00 the previous weekday's row applies, even where today's would cover the moment.
    {"before_six_uses_yesterday",
     {{1, hm(8, 0), hm(17, 0)}, {2, hm(0, 0), hm(23, 59)}},
     tuesday(3, 0),
     false,
     "【工作时段：08:00 至 17:00 现在时间：03:00:00】"},
    {"from_six_uses_today",
     {{1, hm(8, 0), hm(17, 0)}, {2, hm(0, 0), hm(23, 59)}},
     tuesday(6, 0),
     true,
     "【工作时段：00:00 至 23:59 现在时间：06:00:00】"},
    {"monday_night_uses_sunday",
     {{7, hm(9, 0), hm(10, 0)}},
     monday(3, 0),
     false,
     "【工作时段：09:00 至 10:00 现在时间：03:00:00】"},
    {"sunday_night_uses_saturday",
     {{6, hm(2, 0), hm(4, 0)}, {7, hm(9, 0), hm(10, 0)}},
     monday(3, 0).addDays(6),
     true,
     "【工作时段：02:00 至 04:00 现在时间：03:00:00】"},
    {"reaching_past_six_is_cut_at_six",
     {{1, hm(22, 0), hm(6, 30)}, {2, hm(8, 0), hm(17, 0)}},
     tuesday(6, 15),
     false,
     "【工作时段：08:00 至 17:00 现在时间：06:15:00】"},
    {"reaching_past_six_before_six",
     {{1, hm(22, 0), hm(6, 30)}, {2, hm(8, 0), hm(17, 0)}},
     tuesday(5, 59),
     true,
     "【工作时段：22:00 至 06:30 现在时间：05:59:00】"},
    {"begin_equal_to_end_is_the_whole_day",
     {{1, hm(8, 0), hm(8, 0)}},
     monday(7, 0),
     true,
     "【工作时段：08:00 至 08:00 现在时间：07:00:00】"},
    {"midnight_to_midnight_is_the_whole_day",
     {{1, hm(0, 0), hm(0, 0)}},
     monday(23, 59, 59),
     true,
     "【工作时段：00:00 至 00:00 现在时间：23:59:59】"},
};

INSTANTIATE_TEST_SUITE_P(periods, wf_setwork_test, ::testing::ValuesIn(work_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(clock_fixture, a_missing_row_counts_as_the_whole_day) {
    sql(QStringLiteral("delete from bc_t_work where workid = 1"));
    // Starts from false, so the true below must come from the call. The missing row acts as 00:00
    // to 00:00, and an equal begin and end mean the whole day.
    w->ib_work = false;
    clock.set(monday(12, 0, 5));
    w->wf_setwork();
    EXPECT_TRUE(w->ib_work);
    EXPECT_EQ(w->is_worktime, QStringLiteral("【工作时段：00:00 至 00:00 现在时间：12:00:05】"));
}

TEST_F(clock_fixture, a_row_without_a_time_keeps_the_flag_and_shows_no_text) {
    clock.set(monday(12, 0));
    // Both starting values are tried, since with one alone a flag that was kept could not be told
    // from one that was set. The old text, by contrast, must go.
    for (const bool before : {false, true}) {
        for (const auto& [begin, end] : {std::pair<ntime, ntime>{std::nullopt, QTime(17, 0)},
                                         std::pair<ntime, ntime>{QTime(8, 0), std::nullopt}}) {
            set_work(1, begin, end);
            w->ib_work = before;
            w->is_worktime = QStringLiteral("old");
            w->wf_setwork();
            EXPECT_EQ(w->ib_work, before);
            EXPECT_EQ(w->is_worktime, QString());
        }
    }
}

// The moment stays at 12:00, so only the edited row can turn the flag: the installed period of
// 00:00 to 23:59 covers it, 08:00 to 11:00 does not. The row must therefore be read anew at each
// call.
TEST_F(clock_fixture, an_edited_period_applies_at_the_next_call) {
    clock.set(monday(12, 0));
    w->wf_setwork();
    EXPECT_TRUE(w->ib_work);
    set_work(1, QTime(8, 0), QTime(11, 0));
    w->wf_setwork();
    EXPECT_FALSE(w->ib_work);
}

}  // namespace
