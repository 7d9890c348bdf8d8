/*
 * Pins down two broadcast functions: the expansion of macros in a text and the check that a voice
 * engine is installed. Expansion depends on the organisation names held in globals, on the
 * language code and on the clock, so the tests fix these before calling. The voice check reads ini
 * files, may ask a question and may open a web page; its fixture writes the files and records
 * boxes and pages in lists for the tests to compare.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "app/globals.h"
#include "mainwindow/broadcast/bc_f_checkvs.h"
#include "mainwindow/broadcast/bc_f_trans.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/internet_service.h"
#include "platform/testkit/test_env.h"

namespace {

// Truncates, so a second call with the same name replaces the content. ASSERT_TRUE needs a
// function returning void, and on failure it leaves only this helper, not the calling test.
void write(const QString& name, const QString& text) {
    QFile f(runtime_paths::bare_name(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

}  // namespace

TEST(bc_f_trans, expands_every_macro_in_the_voice_language) {
    struct macro_case {
        const char* text;
        const char* language;
        QDateTime moment;
        const char* expected;
    };
    const QDate tuesday(2024, 3, 5);
    const QDateTime noon(tuesday, QTime(12, 0));
    // Macros match by exact case: %name and %DATE stay as typed, while %Names becomes the name
    // followed by an s. Several times sit on the edge of a Chinese day part: 4:59:59 is still 夜里,
    // 5:00 is already 早上. Chinese keeps the 24-hour number (下午13:05), English turns it into 1:05
    // pm and shows hour 0 as 12. The language code is case-sensitive too, so "chn" gets the
    // English date.
    const macro_case cases[] = {
        {"没有宏的文本", "CHN", noon, "没有宏的文本"},
        {"%name %DATE %time %WEEK", "CHN", noon, "%name %DATE %time %WEEK"},
        {"%Names好", "CHN", noon, "示范学校s好"},
        {"%Name, welcome", "ENG", noon, "Model School, welcome"},
        {"%Date", "CHN", noon, "2024年3月5日"},
        {"%Date", "ENG", noon, "2024-03-05"},
        {"%Week", "CHN", noon, "星期二"},
        {"%Week", "ENG", noon, "Tuesday"},
        {"%Week", "CHN", QDateTime(QDate(2024, 3, 10), QTime(9, 0)), "星期日"},
        {"%Week", "ENG", QDateTime(QDate(2024, 3, 10), QTime(9, 0)), "Sunday"},
        {"%Time", "CHN", QDateTime(tuesday, QTime(4, 59, 59)), "夜里4:59"},
        {"%Time", "CHN", QDateTime(tuesday, QTime(5, 0)), "早上5:00"},
        {"%Time", "CHN", QDateTime(tuesday, QTime(9, 5)), "上午9:05"},
        {"%Time", "CHN", QDateTime(tuesday, QTime(11, 0)), "中午11:00"},
        {"%Time", "CHN", QDateTime(tuesday, QTime(13, 5)), "下午13:05"},
        {"%Time", "CHN", QDateTime(tuesday, QTime(18, 0)), "晚上18:00"},
        {"%Time", "ENG", QDateTime(tuesday, QTime(13, 5)), "1:05 pm"},
        {"%Time", "ENG", QDateTime(tuesday, QTime(0, 5)), "12:05 am"},
        {"%Time", "ENG", QDateTime(tuesday, QTime(12, 0)), "12:00 pm"},
        {"%Time和%Time", "CHN", QDateTime(tuesday, QTime(9, 5)), "上午9:05和上午9:05"},
        {"%Date", "chn", noon, "2024-03-05"},
    };
    fixed_clock clock(noon);
    gs_regchnname = QStringLiteral("示范学校");
    gs_regengname = QStringLiteral("Model School");
    for (const macro_case& c : cases) {
        // Must precede the call: the function takes no time argument and reads the date and time
        // from the clock.
        clock.set(c.moment);
        EXPECT_EQ(bc_f_trans(QString::fromUtf8(c.text), QString::fromLatin1(c.language)),
                  QString::fromUtf8(c.expected))
            << c.text << " " << c.language;
    }
}

// The name goes in before the date is looked for, so a macro inside the name is expanded as well.
// An empty name simply removes the macro.
TEST(bc_f_trans, an_organisation_name_is_expanded_before_the_later_macros) {
    fixed_clock clock(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    gs_regchnname = QStringLiteral("校%Date");
    EXPECT_EQ(bc_f_trans(QStringLiteral("%Name"), QStringLiteral("CHN")), QStringLiteral("校2024年3月5日"));
    gs_regchnname.clear();
    EXPECT_EQ(bc_f_trans(QStringLiteral("%Name你好"), QStringLiteral("CHN")), QStringLiteral("你好"));
}

class bc_f_checkvs_test : public ::testing::Test {
  protected:
    void SetUp() override {
        gs_http = QStringLiteral("www.example.com");
        ls_httpxz = QStringLiteral("https://download.example.com/voices");
        // Records the address and reports success instead of opening a browser. The lambda
        // captures this, so TearDown has to replace it before the fixture is destroyed.
        set_url_opener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        write(QStringLiteral("voices.ini"), QStringLiteral("[VW Julie]\nVoiceData=voices/VW Julie/\n"
                                                           "[VEXLOSoft CHTFemale]\nVoiceData=voices/c/\n"));
    }
    void TearDown() override { set_url_opener({}); }

    test_env env;
    message_box_recorder boxes;
    QStringList opened;
};

TEST_F(bc_f_checkvs_test, tells_an_installed_voice_from_a_missing_one) {
    struct voice_case {
        qint32 engine;
        bool message;
        int answer;
        bool installed;
        bool asked;
        bool opened;
    };
    // Answer 1 is Yes and 2 is No. Yes opens the download page but the result is still false,
    // because the voice is not there yet. Without messages the recorder's answer plays no part.
    const voice_case cases[] = {
        {3, true, 1, true, false, false},    // its VoiceData holds a folder
        {5, true, 2, false, true, false},    // a token without "Language"
        {2, false, 1, false, false, false},  // scheduled: no question
        {2, true, 2, false, true, false},    // No
        {2, true, 1, false, true, true},     // Yes: the download page opens
        {0, true, 1, true, false, false},    // numbers outside 1 to 5 pass
        {6, true, 1, true, false, false},
    };
    for (const voice_case& c : cases) {
        boxes.calls.clear();
        opened.clear();
        boxes.default_answer = c.answer;
        EXPECT_EQ(bc_f_checkvs(c.engine, c.message), c.installed) << c.engine;
        EXPECT_EQ(!boxes.calls.empty(), c.asked) << c.engine;
        EXPECT_EQ(opened, c.opened ? QStringList{ls_httpxz} : QStringList{}) << c.engine;
    }
}

TEST_F(bc_f_checkvs_test, the_question_names_the_voice_and_the_branded_web_address) {
    // Engine 0 passes the check, yet the call still sets the product name and web address; without
    // oem.ini the address falls back to gs_http.
    bc_f_checkvs(0, false);
    EXPECT_EQ(gs_sysname, QStringLiteral("Vexlo软件")) << "no oem.ini";
    EXPECT_EQ(is_http, gs_http);

    // The file appears only after the first call, so the new name and address can show up only if
    // a later call reads it again.
    write(QStringLiteral("oem.ini"), QStringLiteral("[oem]\n软件名=校园广播\n网址=www.school.example\n"));
    boxes.default_answer = 2;
    EXPECT_FALSE(bc_f_checkvs(1, true));
    EXPECT_EQ(gs_sysname, QStringLiteral("校园广播"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    const message_box_call& box = boxes.last();
    EXPECT_EQ(box.title, QStringLiteral("操作提示"));
    EXPECT_EQ(box.icon, mb_icon::question);
    EXPECT_EQ(box.buttons, mb_buttons::yesno);
    EXPECT_EQ(box.default_button, 1);
    EXPECT_EQ(box.text,
              QStringLiteral(
                  "【中文女声】播音引擎您还没有下载安装，当前不能用此引擎播放您自己输入的播音内容；\r\n\r\n"
                  "如果您需要使用中文女声来播放您自己输入的播音内容；\r\n\r\n"
                  "请到校园广播官方网站：www.school.example进行下载安装【中文女声】播音引擎；\r\n\r\n"
                  "您确定现在去下载此播音引擎吗？"));
}
