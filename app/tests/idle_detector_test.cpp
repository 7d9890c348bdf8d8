#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QWidget>

#include "app/idle_detector.h"
#include "platform/testkit/test_env.h"

TEST(idle_detector, raises_idle_once_after_the_time_without_input_and_again_only_after_input) {
    fixed_clock clock(QDateTime(QDate(2024, 5, 6), QTime(8, 0)));
    idle_detector idle;
    QSignalSpy raised(&idle, &idle_detector::idle);
    idle.set_timeout(1200);

    clock.advance(1199);
    idle.check();
    EXPECT_EQ(raised.count(), 0);
    clock.advance(1);
    idle.check();
    EXPECT_EQ(raised.count(), 1);
    clock.advance(5000);
    idle.check();
    EXPECT_EQ(raised.count(), 1);

    // A key pressed in any window of the application starts the stretch again.
    QWidget w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&w, &press);
    clock.advance(1199);
    idle.check();
    EXPECT_EQ(raised.count(), 1);
    clock.advance(1);
    idle.check();
    EXPECT_EQ(raised.count(), 2);
}

TEST(idle_detector, is_off_without_a_timeout_and_survives_a_clock_set_back) {
    fixed_clock clock(QDateTime(QDate(2024, 5, 6), QTime(8, 0)));
    idle_detector idle;
    QSignalSpy raised(&idle, &idle_detector::idle);
    clock.advance(100000);
    idle.check();
    EXPECT_EQ(raised.count(), 0);

    idle.set_timeout(1200);
    clock.set(QDateTime(QDate(2024, 5, 5), QTime(8, 0)));
    idle.check();
    clock.advance(1199);
    idle.check();
    EXPECT_EQ(raised.count(), 0);
    clock.advance(1);
    idle.check();
    EXPECT_EQ(raised.count(), 1);
}
