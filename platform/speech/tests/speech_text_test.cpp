/*
 * Checks how speech_parts cuts a text into parts, printed and compared as offset, length and
 * milliseconds of silence. The table pairs texts with their expected parts; offsets and lengths
 * count UTF-16 units, and the parts cover the text without gaps.
 */
#include "platform/speech/speech_text.h"

#include <gtest/gtest.h>

// Outside the unnamed namespace so that GoogleTest's lookup by argument type finds it and prints
// readable parts.
void PrintTo(const speech_part& p, std::ostream* os) {
    *os << "{" << p.offset << "," << p.length << "," << p.silence_ms << "}";
}

namespace {

struct part_case {
    const char* name;
    QString text;
    std::vector<speech_part> parts;
};

TEST(speech_parts, CutsSentencesAndHonoursOnlyTheExactSilenceElement) {
    const QString long_run = QString(90, QChar(0x597D));         // 好 × 90
    // Takes two UTF-16 units, so after 79 single ones the cut moves from 80 to 81 rather than
    // splitting it.
    const QString pair = QString::fromUtf8("\xF0\xA0\x80\x80");  // one character beyond 16 bits
    const part_case cases[] = {
        {"sentences", QStringLiteral("你好。世界！再见"), {{0, 3}, {3, 3}, {6, 2}}},
        {"framed",
         QStringLiteral("<silence msec=\"2000\"/>通知。<silence msec=\"1000\"/>."),
         {{0, 22, 2000}, {22, 3}, {25, 22, 1000}, {47, 1}}},
        {"other markup is text", QStringLiteral("<silence msec='5'/> & <b>x</b>"), {{0, 30}}},
        {"a spaced element is text", QStringLiteral("<silence msec=\"5\" />"), {{0, 20}}},
        {"six digits are text", QStringLiteral("<silence msec=\"100000\"/>"), {{0, 24}}},
        {"numbers and abbreviations go on", QStringLiteral("It is 3.5 m. Next"), {{0, 12}, {12, 5}}},
        {"long runs are cut", long_run, {{0, 80}, {80, 10}}},
        {"long runs keep pairs whole",
         QString(79, QChar(0x597D)) + pair + QStringLiteral("好"),
         {{0, 81}, {81, 1}}},
        {"long runs prefer a clause",
         QString(70, QChar(0x597D)) + QStringLiteral("，") + QString(20, QChar(0x597D)),
         {{0, 71}, {71, 20}}},
        {"empty", QString(), {}},
    };
    // SCOPED_TRACE adds the case name to a failure, since the cases share one EXPECT_EQ.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(speech_parts(c.text), c.parts);
    }
}

}  // namespace
