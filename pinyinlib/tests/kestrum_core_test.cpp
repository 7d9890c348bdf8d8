// The library's inner parts, linked directly: tables, the converter object, disk data, clock setting.
#include <array>
#include <clocale>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "pinyinlib/TDWPingYin.h"
#include "pinyinlib/THardwareInfo.h"
#include "pinyinlib/pinyin_tables.h"
#include "pinyinlib/pinyin_text.h"
#include "pinyinlib/system_time.h"

namespace {

using kestrum::kIndexColumns;
using kestrum::kPinyinIndex;
using kestrum::kSyllableCount;
using kestrum::kSyllables;

// The records have no terminating zero, so the length comes from byte 0. `number` must lie between
// 0 and kSyllableCount.
std::string syllable_text(int number) {
    return std::string(reinterpret_cast<const char*>(kSyllables[number] + 1), kSyllables[number][0]);
}

// Same arithmetic as the library's lookup: 0xB0 0xA1 is row 47, column 97, entry 47 * 191 + 97 =
// 9074. Valid for leads 0x81 to 0xFE and trails 0x40 to 0xFE.
int entry(int lead, int trail) {
    return kPinyinIndex[(lead - 0x81) * kIndexColumns + (trail - 0x40)];
}

TEST(PinyinTables, SyllablesAreSortedLowerCaseWords) {
    EXPECT_EQ(kSyllables[0][0], 0) << "record 0 is no reading";
    for (int n = 1; n <= kSyllableCount; ++n) {
        const std::string text = syllable_text(n);
        ASSERT_GE(text.size(), 1u);
        ASSERT_LE(text.size(), 6u);
        for (char c : text)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << text;
        // Strictly less, so duplicates fail as well as a wrong order.
        if (n > 1) {
            EXPECT_LT(syllable_text(n - 1), text);
        }
    }
}

TEST(PinyinTables, IndexCoversTheCharactersOnly) {
    int set = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const int number = entry(lead, trail);
            // Fatal, because a larger number would index past the end of kSyllables.
            ASSERT_LE(number, kSyllableCount);
            if (number == 0)
                continue;
            ++set;
            // unit_text sends 0xA2, 0xA3 and 0xA6 to converters of their own, so a reading stored
            // in those rows would not be used.
            for (int empty_row : {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xFE})
                EXPECT_NE(lead, empty_row) << std::hex << lead << " " << trail;
            EXPECT_NE(trail, 0x7F);
        }
    }
    // GB2312's 6763 characters and most of GBK's extension.
    EXPECT_GT(set, 20800);
    EXPECT_EQ(syllable_text(entry(0xB0, 0xA1)), "a");
    EXPECT_EQ(syllable_text(entry(0xC8, 0xA5)), "qu") << "去";
}

TEST(PinyinText, OneUnit) {
    struct unit_case {
        const char* unit;
        int length;
        const char* text;
        const char* first;
    };
    // Row 0xA6 trail 0xC8 is position 7 of the small letters, "th"; row 0xA2 trail 0xEE is the
    // tenth of the run from 0xE5. The empty results cover a lead byte alone, a trail byte below
    // 0x40, length 0, a dropped sign and the byte 0x80.
    const unit_case cases[] = {
        {"\xD6\xD0", 2, "zhong", "z"}, {"\xA6\xC8", 2, "th", "t"},
        {"\xA2\xEE", 2, "10", "1"},    {"a", 1, "a", "a"},
        {"\xD6\xD0", 1, "", ""},       {"\xD6\x31", 2, "", ""},
        {"\xD6\xD0", 0, "", ""},       {"=", 1, "", ""},
        {"\x80\xD0", 2, "", ""},
    };
    for (const unit_case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kestrum::CharToPinyin(c.unit, c.length), c.text);
        EXPECT_EQ(kestrum::FirstLetterOf(c.unit, c.length), c.first);
    }
}

// Both forms are read before the text changes, so a form kept from the first text would show up in
// the second round.
TEST(TDWPingYin, SettingTextEmptiesBothForms) {
    kestrum::TDWPingYin converter;
    converter.SetText("\xD6\xD0\xB9\xFA");
    EXPECT_EQ(converter.GetSpell(), "zhong guo");
    EXPECT_EQ(converter.GetPyByHead(), "zg");
    converter.SetText("\xD0\xD0");
    EXPECT_EQ(converter.Text(), "\xD0\xD0");
    EXPECT_EQ(converter.GetSpell(), "hang");
    EXPECT_EQ(converter.GetPyByHead(), "h");
    EXPECT_EQ(kestrum::TDWPingYin::SpellOf("A\xD6\xD0"), "A zhong");
    EXPECT_EQ(kestrum::TDWPingYin::PyByHeadOf("A\xD6\xD0"), "Az");
}

TEST(THardwareInfo, IdentifySerialSwapsBytePairsAndTrims) {
    unsigned char identify[512] = {};
    // Words 10 to 19 hold the serial, the two characters of each word the other way round.
    const char serial[] = "  WD-WX31A1234567   ";
    // Word 10 starts at byte 20, so the first pair puts serial[1] in byte 20 and serial[0] in byte
    // 21.
    for (int i = 0; i < 20; i += 2) {
        identify[20 + i] = serial[i + 1];
        identify[20 + i + 1] = serial[i];
    }
    // Bytes 19 and 40 lie just outside the field of bytes 20 to 39; reading one too far on either
    // side would bring an X or a Y into the answer.
    identify[19] = 'X';
    identify[40] = 'Y';
    EXPECT_EQ(kestrum::THardwareInfo::IdentifySerial(identify), "WD-WX31A1234567");
    EXPECT_EQ(kestrum::THardwareInfo::IdentifySerial(std::array<unsigned char, 512>{}.data()), "");
}

// clock_setter is a plain function pointer and cannot carry a capture, so the fake reports through
// globals.
std::optional<timespec> g_set_to;
bool g_setter_result = true;

bool fake_clock(const timespec& moment) {
    g_set_to = moment;
    return g_setter_result;
}

class SetLocalTime : public ::testing::Test {
  protected:
    // In the C locale the date format is month/day/two-digit year, which the slash dates below
    // rely on. The globals outlive a test and must be reset.
    void SetUp() override {
        std::setlocale(LC_ALL, "C");
        g_set_to.reset();
        g_setter_result = true;
    }
};

struct time_case {
    const char* text;
    int year, month, day, hour, minute, second;
};

TEST_F(SetLocalTime, ReadsLocaleAndIsoDates) {
    // The cases reach different formats: " 2024-3-5 7:05:09 " has outer blanks and single digits,
    // and 12:00:00 AM must become hour 0.
    const time_case cases[] = {
        {"2024-03-05 14:30:15", 2024, 3, 5, 14, 30, 15},
        {"2024-03-05T08:09", 2024, 3, 5, 8, 9, 0},
        {"2024-03-05", 2024, 3, 5, 0, 0, 0},
        {" 2024-3-5 7:05:09 ", 2024, 3, 5, 7, 5, 9},
        {"03/05/2024 14:30:15", 2024, 3, 5, 14, 30, 15},
        {"03/05/24", 2024, 3, 5, 0, 0, 0},
        {"12/31/1999 11:59 PM", 1999, 12, 31, 23, 59, 0},
        {"01/02/2030 12:00:00 AM", 2030, 1, 2, 0, 0, 0},
        {"02/29/2024 10:00", 2024, 2, 29, 10, 0, 0},
    };
    for (const time_case& c : cases) {
        SCOPED_TRACE(c.text);
        // Otherwise a round whose setter was not called could pass on the value left by the round
        // before.
        g_set_to.reset();
        ASSERT_TRUE(kestrum::SetLocalTimeFromText(c.text, fake_clock));
        ASSERT_TRUE(g_set_to.has_value());
        EXPECT_EQ(g_set_to->tv_nsec, 0);
        std::tm local{};
        // Converting back in the same time zone makes the result independent of the zone the test
        // runs in.
        localtime_r(&g_set_to->tv_sec, &local);
        EXPECT_EQ(local.tm_year + 1900, c.year);
        EXPECT_EQ(local.tm_mon + 1, c.month);
        EXPECT_EQ(local.tm_mday, c.day);
        EXPECT_EQ(local.tm_hour, c.hour);
        EXPECT_EQ(local.tm_min, c.minute);
        EXPECT_EQ(local.tm_sec, c.second);
    }
}

TEST_F(SetLocalTime, TextThatIsNoDateLeavesTheClockAlone) {
    // The texts fail at different steps: "2024-02-30" parses and is refused by to_epoch,
    // "13/01/2024" has no such month, "later" is left over after a full match, and a time without
    // a date matches no format.
    for (const char* text : {"", "not a date", "2024-02-30", "02/29/2023", "13/01/2024", "2024-03-05 25:00",
                             "03/05/2024 14:30 later", "14:30:00", "2024-03"}) {
        EXPECT_FALSE(kestrum::SetLocalTimeFromText(text, fake_clock)) << text;
        EXPECT_FALSE(g_set_to.has_value()) << text;
    }
    EXPECT_FALSE(kestrum::SetLocalTimeFromText(nullptr, fake_clock));
    EXPECT_FALSE(g_set_to.has_value());
}

TEST_F(SetLocalTime, AnswersFalseWhenTheClockRefuses) {
    // The text is a good date, so the false answer can come only from the setter.
    g_setter_result = false;
    EXPECT_FALSE(kestrum::SetLocalTimeFromText("2024-03-05 14:30:15", fake_clock));
    EXPECT_TRUE(g_set_to.has_value()) << "the clock was asked";
}

}  // namespace
