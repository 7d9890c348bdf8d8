// The look every window is made with (the test entry installs it as the program does).
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDateEdit>

TEST(program_look, dates_and_months_read_in_chinese_whatever_the_machine_language) {
    QDateEdit date;
    date.setCalendarPopup(true);
    EXPECT_EQ(date.locale().monthName(3), QStringLiteral("三月"));
    EXPECT_EQ(date.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().standaloneMonthName(12), QStringLiteral("十二月"));
}
