/*
 * Checks the program's clock both fixed at a moment and running with an offset from the system's.
 */
#include <gtest/gtest.h>

#include "platform/runtime/runtime_clock.h"
#include "platform/testkit/test_env.h"

namespace {

TEST(RuntimeClock, FixedMomentMovesOnlyWhenAdvanced) {
    fixed_clock clock(QDateTime(QDate(2026, 12, 27), QTime(23, 59, 30)));  // a Sunday
    EXPECT_EQ(runtime_clock::now(), QDateTime(QDate(2026, 12, 27), QTime(23, 59, 30)));
    EXPECT_EQ(runtime_clock::weekday(), 7);
    // 23:59:30 plus 45 seconds passes midnight to 00:00:15, so the date and the weekday must move
    // too, from 7 to 1.
    clock.advance(45);
    EXPECT_EQ(runtime_clock::today(), QDate(2026, 12, 28));
    EXPECT_EQ(runtime_clock::time_now(), QTime(0, 0, 15));
    EXPECT_EQ(runtime_clock::weekday(), 1);
}

TEST(RuntimeClock, OffsetShiftsTheSystemClock) {
    runtime_clock::clear_fixed();
    runtime_clock::set_offset_ms(3600 * 1000);
    const qint64 diff = QDateTime::currentDateTime().secsTo(runtime_clock::now());
    // Set back before the checks, so that later tests don't inherit the hour.
    runtime_clock::set_offset_ms(0);
    EXPECT_NEAR(diff, 3600, 5);
    EXPECT_FALSE(runtime_clock::is_fixed());
}

}  // namespace
