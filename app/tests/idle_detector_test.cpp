#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QWidget>

#include "app/idle_detector.h"
#include "platform/testkit/test_env.h"

namespace {

// An idle detector on a fixed clock, counting its idle events.
struct idle_fixture {
    fixed_clock clock{QDateTime(QDate(2024, 5, 6), QTime(8, 0))};
    idle_detector idle;
    QSignalSpy raised{&idle, &idle_detector::idle};

    // The idle events so far after `seconds` more without input.
    qsizetype after(qint64 seconds) {
        clock.advance(seconds);
        idle.check();
        return raised.count();
    }
};

}  // namespace

TEST(idle_detector, raises_idle_once_after_the_time_without_input_and_again_only_after_input) {
    idle_fixture f;
    f.idle.set_timeout(1200);
    EXPECT_EQ(f.after(1199), 0);
    EXPECT_EQ(f.after(1), 1);
    EXPECT_EQ(f.after(5000), 1);

    // A key pressed in any window of the application starts the stretch again.
    QWidget w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&w, &press);
    EXPECT_EQ(f.after(1199), 1);
    EXPECT_EQ(f.after(1), 2);
}

TEST(idle_detector, is_off_without_a_timeout_and_counts_no_setting_of_the_clock_as_time) {
    idle_fixture f;
    EXPECT_EQ(f.after(100000), 0);

    f.idle.set_timeout(1200);
    // The clock set a day back, then two hours forward: neither is time without input.
    for (const QDateTime& set :
         {QDateTime(QDate(2024, 5, 5), QTime(8, 0)), QDateTime(QDate(2024, 5, 5), QTime(10, 0))}) {
        f.clock.set(set);
        EXPECT_EQ(f.after(0), 0);
    }
    EXPECT_EQ(f.after(1199), 0);
    EXPECT_EQ(f.after(1), 1);
}
