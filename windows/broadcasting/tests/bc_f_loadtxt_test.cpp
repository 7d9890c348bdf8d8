/*
 * Checks the import of a text file: how its bytes are decoded and trimmed, and how a file is
 * refused. read_text_file reports the outcome as a value, while load_text_file turns a refusal
 * into false and a message box, so the refusal cases run both on the same path. A refused file
 * must leave the caller's text as it was.
 */
#include <sys/stat.h>

#include "broadcasting_fixture.h"
#include "platform/runtime/text_codec.h"
#include "windows/broadcasting/bc_f_loadtxt.h"

namespace {

class text_import_test : public broadcasting_test {};

TEST_F(text_import_test, DecodesByMarkThenUtf8ThenGb18030AndTrimsOnlySpaces) {
    const QString text = QStringLiteral("  通知：明天停电\r\n");
    QByteArray utf16le("\xFF\xFE"), utf16be("\xFE\xFF");
    // Writes each UTF-16 unit in both byte orders by hand: U+901A becomes 1A 90 in little-endian
    // and 90 1A in big-endian.
    for (QChar c : text) {
        utf16le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    // The two leading spaces have to go while the closing line break stays. Of " \tA " the tab is
    // left, because trimming stops at the first character that isn't a space.
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"utf8 with mark", "\xEF\xBB\xBF" + text.toUtf8(), QStringLiteral("通知：明天停电\r\n")},
        {"utf16 little-endian", utf16le, QStringLiteral("通知：明天停电\r\n")},
        {"utf16 big-endian", utf16be, QStringLiteral("通知：明天停电\r\n")},
        {"utf8 without mark", text.toUtf8(), QStringLiteral("通知：明天停电\r\n")},
        {"gb18030", text_codec::to_gbk(text), QStringLiteral("通知：明天停电\r\n")},
        {"tab kept", QByteArray(" \tA "), QStringLiteral("\tA")},
        {"empty file", QByteArray(), QString()},
        {"mark only", QByteArray("\xEF\xBB\xBF"), QString()},
    };
    for (const auto& c : cases) {
        // Starts filled, so the two empty cases prove that the text was replaced and not left
        // alone.
        QString got = QStringLiteral("old");
        EXPECT_EQ(read_text_file(write_file(QStringLiteral("in.dat"), c.bytes), 100, got),
                  text_file_read::read)
            << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(text_import_test, RefusalsLeaveTheTextAndSayWhy) {
    const QString fifo = env.root() + QStringLiteral("/pipe.txt");
    // Opening a pipe for reading can block until a writer comes, so it has to be refused by its
    // kind before it is opened.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString unreadable = write_file(QStringLiteral("locked.txt"), "abc");
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    // root may open a file without permission bits, so a trial open tells whether the last case
    // can be tested at all.
    const bool root = QFile(unreadable).open(QIODevice::ReadOnly);
    // The limit is 10 characters. Eleven bytes could still be ten characters or fewer, so they
    // have to be decoded first, whereas 45 bytes exceed what ten four-byte characters and a
    // three-byte mark can take (43).
    const struct {
        const char* name;
        QString path;
        text_file_read result;
        QString message;
        mb_icon icon;
    } cases[] = {
        {"folder", env.root(), text_file_read::not_a_file, QStringLiteral("文件类型错误！"),
         mb_icon::information},
        {"pipe", fifo, text_file_read::not_a_file, QStringLiteral("文件类型错误！"), mb_icon::information},
        {"missing", env.root() + QStringLiteral("/none.txt"), text_file_read::unreadable,
         QStringLiteral("文本文件打开失败!"), mb_icon::stopsign},
        {"longer than the column once decoded", write_file(QStringLiteral("long.txt"), QByteArray(11, 'a')),
         text_file_read::too_long, QStringLiteral("文本文件超过10个字符，不能导入！"), mb_icon::exclamation},
        {"far too big to read", write_file(QStringLiteral("big.txt"), QByteArray(45, 'a')),
         text_file_read::too_long, QStringLiteral("文本文件超过10个字符，不能导入！"), mb_icon::exclamation},
        {"unreadable", unreadable, root ? text_file_read::read : text_file_read::unreadable,
         QStringLiteral("文本文件打开失败!"), mb_icon::stopsign},
    };
    for (const auto& c : cases) {
        if (c.result == text_file_read::read)
            continue;  // running as root: every file is readable
        QString text = QStringLiteral("old");
        EXPECT_EQ(read_text_file(c.path, 10, text), c.result) << c.name;
        // Emptied between the two calls, so the one box counted below comes from load_text_file.
        boxes.calls.clear();
        EXPECT_FALSE(load_text_file(c.path, QStringLiteral("错误"), 10, text)) << c.name;
        EXPECT_EQ(text, "old") << c.name;
        ASSERT_EQ(boxes.calls.size(), 1u) << c.name;
        EXPECT_EQ(boxes.last().title, "错误");
        EXPECT_EQ(boxes.last().text, c.message) << c.name;
        EXPECT_EQ(boxes.last().icon, c.icon) << c.name;
    }
    // Characters count as the database counts them: ten outside the basic plane (four bytes each, two
    // UTF-16 units each) fit, eleven don't.
    const QString wide = QStringLiteral("𠀀").repeated(10);
    QString text;
    EXPECT_TRUE(load_text_file(write_file(QStringLiteral("wide.txt"), wide.toUtf8()), QStringLiteral("错误"), 10, text));
    EXPECT_EQ(text, wide);
    EXPECT_EQ(read_text_file(write_file(QStringLiteral("wider.txt"), (wide + QStringLiteral("𠀀")).toUtf8()), 10, text),
              text_file_read::too_long);
}

}  // namespace
