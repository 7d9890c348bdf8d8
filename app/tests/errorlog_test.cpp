// The error log and its pop-up.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "app/bc_f_systemerrlog_output.h"
#include "app/bc_w_systemerrlog.h"
#include "app/globals.h"
#include "platform/runtime/unattended.h"
#include "platform/testkit/test_env.h"

namespace {

// EXPECT is used because googletest's ASSERT works only in functions that return void. If the file
// cannot be opened, the text comes back empty and the caller's comparison fails too.
QString read_all(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// Several values are left empty on purpose: their labels must still appear in the record, each
// with nothing after it.
void write_one() {
    bc_f_systemerrlog_output(QStringLiteral("错误歌曲[一]"), 10, QStringLiteral("Error "), QString(),
                             QString(), QStringLiteral("错误歌曲[一],位置[/a.mp3]"),
                             QStringLiteral("wf_player_getnextmusic"), QString(), 34);
}

struct error_log_env {
    test_env env;
    // A fixed time lets the tests compare the time line of a record literally.
    fixed_clock clock{QDateTime(QDate(2024, 5, 6), QTime(8, 30, 15))};
    error_log_env() {
        gs_errorlog = env.data_folder() + "/SystemError.Log";
        gs_userid = QStringLiteral("Admin");
    }
    ~error_log_env() {
        // The pop-up outlives the call that opened it, so it is closed here; otherwise the next
        // test would start with a window already showing.
        if (bc_w_systemerrlog* w = bc_w_systemerrlog::current())
            w->close();
        gs_userid.clear();
    }
};

}  // namespace

TEST(bc_f_systemerrlog_output, appends_one_record_per_call_and_shows_them_in_one_pop_up) {
    error_log_env e;
    message_box_recorder boxes;
    write_one();
    // One full record: a rule of 64 dashes and eleven labelled lines, in this order.
    const QString record = QString(64, '-') +
                           "\n"
                           "出错时间：2024-05-06 08:30:15\n"
                           "登录用户：Admin\n"
                           "出错要点：错误歌曲[一]\n"
                           "错误代码：10\n"
                           "错误信息：Error \n"
                           "窗口/菜单：\n"
                           "出错控件：\n"
                           "出错语法：错误歌曲[一],位置[/a.mp3]\n"
                           "出错事件：wf_player_getnextmusic\n"
                           "返回数值：\n"
                           "出错行数：34\n";
    EXPECT_EQ(read_all(gs_errorlog), record);
    // The mask covers the group and other bits, so nobody but the owner may have any right to the
    // log.
    EXPECT_EQ(QFile::permissions(gs_errorlog) & 0x0077, QFileDevice::Permissions());
    bc_w_systemerrlog* popup = bc_w_systemerrlog::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->mle_errlog->toPlainText().contains("出错要点：错误歌曲[一]"));

    // Sixty seconds turn 08:30:15 into 08:31:15, the only difference between the two records.
    e.clock.advance(60);
    write_one();
    EXPECT_EQ(read_all(gs_errorlog).count(QString(64, '-')), 2);
    EXPECT_TRUE(read_all(gs_errorlog).endsWith(QString(record).replace("08:30:15", "08:31:15")));
    // The second record goes into the open pop-up instead of opening another.
    EXPECT_EQ(bc_w_systemerrlog::current(), popup);
    EXPECT_EQ(popup->mle_errlog->toPlainText().count(QString(64, '-')), 2);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST(bc_f_systemerrlog_output, keeps_every_value_on_its_own_line_whatever_it_holds) {
    error_log_env e;
    message_box_recorder boxes;
    // Holds a line feed, a carriage return with line feed, a Unicode line separator and a vertical
    // tab, followed by text that looks like genuine log lines. It is passed as heading, message
    // and return value.
    const QString forged = QStringLiteral("歌\n出错时间：2000-01-01 00:00:00\r\n登录用户：Admin\u2028x\x0by");
    bc_f_systemerrlog_output(forged, 10, forged, QString(), QString(), QString(), QString(), forged, 34);
    const QStringList lines = read_all(gs_errorlog).split('\n', Qt::SkipEmptyParts);
    // The rule plus eleven labels make twelve; a value that broke its line would add more.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QString(64, '-'));
    const QString escaped =
        QStringLiteral("歌\\n出错时间：2000-01-01 00:00:00\\r\\n登录用户：Admin\\u2028x\\u000by");
    EXPECT_EQ(lines[1], "出错时间：2024-05-06 08:30:15");
    EXPECT_EQ(lines[3], "出错要点：" + escaped);
    EXPECT_EQ(lines[5], "错误信息：" + escaped);
    EXPECT_EQ(lines[10], "返回数值：" + escaped);
    EXPECT_EQ(lines.filter(QRegularExpression("^出错时间：")).size(), 1);
}

TEST(bc_f_systemerrlog_output, says_so_when_the_log_cannot_be_opened_or_written) {
    // The first three cases fail on opening: no name, a folder, a missing parent folder. On Linux
    // /dev/full opens normally but refuses every write as if the disk were full, which reaches the
    // second message.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"", "不能打开系统出错日志文件！"},
        {"<folder>", "不能打开系统出错日志文件！"},
        {"<missing>/SystemError.Log", "不能打开系统出错日志文件！"},
        {"/dev/full", "写系统出错日志文件出错！"},
    };
    for (const auto& c : cases) {
        error_log_env e;
        QString file = QString::fromUtf8(c.file);
        file.replace("<folder>", e.env.data_folder()).replace("<missing>", e.env.root() + "/nowhere");
        // Systems without this device skip the case.
        if (file == "/dev/full" && !QFile::exists(file))
            continue;
        gs_errorlog = file;
        message_box_recorder boxes;
        write_one();
        SCOPED_TRACE(c.file);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.last().title, "出错信息");
        EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.message));
        // A record that was not written is not shown in the pop-up either.
        EXPECT_EQ(bc_w_systemerrlog::current(), nullptr);
    }
}

TEST(bc_f_systemerrlog_output, unattended_a_log_that_cannot_be_opened_is_shown_once_and_waits_on_nobody) {
    error_log_env e;
    gs_errorlog = e.env.root() + "/nowhere/SystemError.Log";
    use_errorlog_for_unattended();
    message_box_recorder boxes;
    {
        // The scope covers only the writes; the checks run after it has ended.
        const unattended_scope poll;
        for (int i = 0; i < 3; ++i)
            write_one();  // a broken song met at every poll, on a read-only data folder
    }
    // Three failed writes give one message, so repeated polls do not pile up windows.
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, "不能打开系统出错日志文件！");
    EXPECT_FALSE(boxes.last().waits);
    // The log for unattended messages is global, so it is taken away again before other tests run.
    set_unattended_log({});
}
