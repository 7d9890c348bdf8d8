/*
 * Checks a repeating timer object, the arithmetic that puts ticks just after whole intervals of
 * the clock, and the weekday number. Ticks are made by calling timer() directly and the fixed
 * clock is moved by hand, so nothing here waits for real time. The scheduler target logs the clock
 * time of each event, which tells a test both that a tick arrived and when.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QWidget>

#include "foundation/pqx_f_getweek.h"
#include "foundation/pqx_n_timing.h"
#include "foundation/pqx_w_master.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/testkit/test_env.h"

namespace {

// The timer is given its event as a name, so the events are Q_INVOKABLE to be reachable through
// Qt's meta-object.
class scheduler : public QObject {
    Q_OBJECT
  public:
    QList<QDateTime> polls;
    QList<QDateTime> other;
    // Run by ue_poll after it has logged the time, so a test can act while the event is still
    // going on.
    std::function<void()> inside;
    Q_INVOKABLE void ue_poll() {
        polls << runtime_clock::now();
        if (inside)
            inside();
    }
    Q_INVOKABLE void ue_other() { other << runtime_clock::now(); }
};

const QDateTime monday_nine(QDate(2024, 3, 4), QTime(9, 0, 0));

TEST(Timing, EachTickTriggersTheBoundEvent) {
    test_env env;
    fixed_clock clock(monday_nine);
    scheduler target;
    pqx_n_timing timing;
    timing.of_setobject(&target, "ue_poll");
    EXPECT_EQ(timing.Start(2), 1);
    EXPECT_TRUE(timing.Running());
    EXPECT_DOUBLE_EQ(timing.Interval(), 2.0);

    timing.timer();
    clock.advance(2);
    timing.timer();
    EXPECT_EQ(target.polls, (QList<QDateTime>{monday_nine, monday_nine.addSecs(2)}));

    // Rebound while running: the next tick calls the new event.
    timing.of_setobject(&target, "ue_other");
    clock.advance(2);
    timing.timer();
    EXPECT_EQ(target.polls.size(), 2);
    EXPECT_EQ(target.other, QList<QDateTime>{monday_nine.addSecs(4)});

    EXPECT_EQ(timing.Stop(), 1);
    EXPECT_FALSE(timing.Running());
}

TEST(Timing, AlignedTicksComeJustAfterEachWholeIntervalOfTheClock) {
    // The delay is the time left to the next whole 2 seconds plus 2 ms: at 9:00:01.500 it is 500 +
    // 2 = 502. Exactly on a boundary it is a full interval, 2000 + 2.
    const struct {
        QTime now;
        int delay_ms;
    } cases[] = {{QTime(9, 0, 0), 2002},
                 {QTime(9, 0, 0, 700), 1302},
                 {QTime(9, 0, 1, 500), 502},
                 {QTime(9, 0, 1, 999), 3}};
    for (const auto& c : cases)
        EXPECT_EQ(runtime_clock::delay_past_boundary(QDateTime(monday_nine.date(), c.now), 2000), c.delay_ms)
            << c.now.toString("hh:mm:ss.zzz").toStdString();

    test_env env;
    fixed_clock clock(monday_nine.addMSecs(700));
    pqx_n_timing timing;
    timing.set_aligned(true);
    EXPECT_EQ(timing.Start(2), 1);
    EXPECT_TRUE(timing.Running());
    // Alignment doesn't change what Interval() reports: it is still the 2 seconds given to Start.
    EXPECT_DOUBLE_EQ(timing.Interval(), 2.0);
    timing.Stop();
    EXPECT_FALSE(timing.Running());
}

TEST(Timing, MissingEventOrTargetMakesAQuietTick) {
    test_env env;
    pqx_n_timing timing;
    timing.timer();
    // On the heap so that it can be deleted while still bound; the tick after the delete must then
    // do nothing.
    auto* target = new scheduler;
    timing.of_setobject(target, "ue_no_such_event");
    timing.timer();
    timing.of_setobject(target, "ue_poll");
    delete target;
    timing.timer();
    // An interval of 0 is refused with -1 and leaves the timer stopped.
    EXPECT_EQ(timing.Start(0), -1);
    EXPECT_FALSE(timing.Running());
}

TEST(Timing, ATickInsideAModalWindowOfItsOwnEventDoesNotReenter) {
    test_env env;
    fixed_clock clock(monday_nine);
    scheduler target;
    pqx_n_timing timing;
    timing.of_setobject(&target, "ue_poll");
    pqx_w_master dialog;
    target.inside = [&] {
        target.inside = nullptr;
        open_with_parm(&dialog);
    };
    set_modal_hook([&](QWidget* w) {
        clock.advance(2);
        // ue_poll hasn't returned yet, as it is waiting for the dialog. This tick must be dropped,
        // so polls stays at 1 although the clock has moved on.
        timing.timer();
        close_with_return(w, "T");
    });
    timing.timer();
    EXPECT_EQ(target.polls.size(), 1);
    clock.advance(2);
    timing.timer();
    EXPECT_EQ(target.polls.size(), 2) << "ticks go on once the event has ended";
}

TEST(Weekday, MondayIsOneAndSundaySeven) {
    test_env env;
    fixed_clock clock(monday_nine);
    for (int day = 0; day < 7; ++day) {
        clock.set(QDateTime(QDate(2024, 3, 4).addDays(day), QTime(12, 0)));
        EXPECT_EQ(pqx_f_getweek(), day + 1);
    }
    clock.set(QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)));
    EXPECT_EQ(pqx_f_getweek(), 7);
    // One second after 23:59:59 on Sunday is Monday, so the number goes from 7 back to 1.
    clock.advance(1);
    EXPECT_EQ(pqx_f_getweek(), 1);
}

}  // namespace

#include "timing_test.moc"
