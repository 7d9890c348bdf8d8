/*
 * Writes small ini files as raw bytes, then checks what the profile functions read from them and
 * what they leave behind after a change. The tests use one fixed file name inside the root of a
 * test_env, so a second write_file in the same test replaces the first content.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/runtime/ini_file.h"
#include "platform/runtime/text_codec.h"
#include "platform/testkit/test_env.h"

namespace {

QString write_file(const test_env& env, const QByteArray& bytes) {
    const QString path = env.root() + QStringLiteral("/t.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The file is closed when f goes out of scope, which flushes the bytes before the caller opens
    // the path again.
    f.write(bytes);
    return path;
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Blanks around section keys and values are dropped, and upper or lower case of a name makes no
// difference; commas are an ordinary part of the value.
TEST(IniFile, ReadsValuesAsWrittenWithCaseFreeNames) {
    test_env env;
    const QString path = write_file(env,
                                    "; comment\n[oem]\n  软件名 = 校园广播 \n"
                                    "list=a,b,c\n[App]\nPlayding=1\nqzxx=2\n");
    struct row {
        const char *section, *key, *def, *expected;
    };
    const row cases[] = {
        {"oem", "软件名", "", "校园广播"}, {"OEM", " 软件名 ", "", "校园广播"}, {"oem", "list", "", "a,b,c"},
        {"app", "PLAYDING", "", "1"},      {"oem", "missing", "dflt", "dflt"},  {"nosuch", "list", "d", "d"},
    };
    for (const row& c : cases)
        EXPECT_EQ(profilestring(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                QString::fromUtf8(c.def)),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // A file that does not exist is read like one without the key: the default comes back.
    EXPECT_EQ(profilestring(env.root() + "/absent.ini", "oem", "x", "d"), "d");
}

// The default is for a missing key only. A key that is present is read up to the first character
// that is no part of a number, so "-3x" gives -3, while "abc" and an empty value give 0 and not 7.
TEST(IniFile, ProfileIntTakesTheLeadingNumberOrDefault) {
    test_env env;
    const QString path = write_file(env, "[s]\na=12\nb=-3x\nc=abc\nd=\n");
    EXPECT_EQ(profileint(path, "s", "a", 7), 12);
    EXPECT_EQ(profileint(path, "s", "b", 7), -3);
    EXPECT_EQ(profileint(path, "s", "c", 7), 0);
    EXPECT_EQ(profileint(path, "s", "d", 7), 0);
    EXPECT_EQ(profileint(path, "s", "none", 7), 7);
}

TEST(IniFile, DecodesBomUtf8AndGb18030Files) {
    test_env env;
    const QString text = QStringLiteral("[oem]\n公司=某某学校\n");
    const QByteArray gbk = text_codec::to_gbk(text);
    // Were these bytes valid UTF-8 as well, the third round below would not test the GBK decoding
    // at all.
    ASSERT_FALSE(text_codec::is_valid_utf8(gbk));
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text.toUtf8(), gbk}) {
        const QString path = write_file(env, bytes);
        EXPECT_EQ(profilestring(path, "oem", "公司", ""), QStringLiteral("某某学校"));
    }
}

TEST(IniFile, WriteChangesOneLineAndKeepsTheRest) {
    test_env env;
    const QString path = write_file(env, "; keep me\n[App]\nPlayding = 0\nother=x,y\n\n[Z]\nk=v\n");
    // The changed line takes the caller's spelling of the key and loses the blanks around "=",
    // while the section header keeps its own spelling although "app" was asked for.
    ASSERT_EQ(setprofilestring(path, "app", "PLAYDING", "1"), 1);
    EXPECT_EQ(read_file(path), QByteArray("; keep me\n[App]\nPLAYDING=1\nother=x,y\n\n[Z]\nk=v\n"));

    ASSERT_EQ(setprofilestring(path, "App", "qzxx", "a,b"), 1);
    ASSERT_EQ(setprofilestring(path, "新节", "键", "值"), 1);
    EXPECT_EQ(profilestring(path, "App", "qzxx", ""), "a,b");
    EXPECT_EQ(profilestring(path, "新节", "键", ""), "值");
    EXPECT_EQ(profilestring(path, "Z", "k", ""), "v");
    // The new key stands directly after the last entry of its section, ahead of the blank line,
    // and not at the end of the file.
    EXPECT_TRUE(read_file(path).startsWith("; keep me\n[App]\nPLAYDING=1\nother=x,y\nqzxx=a,b\n"));

    ASSERT_EQ(removeprofilestring(path, "app", "Qzxx"), 1);
    EXPECT_EQ(profilestring(path, "App", "qzxx", "gone"), "gone");
}

TEST(IniFile, WritingAGbkFileStoresUtf8) {
    test_env env;
    const QString path = write_file(env, text_codec::to_gbk(QStringLiteral("[oem]\n公司=学校\n")));
    // One write converts the whole file, not just the new line, so the older entry must still read
    // correctly afterwards.
    ASSERT_EQ(setprofilestring(path, "oem", "地址", "北京"), 1);
    EXPECT_TRUE(text_codec::is_valid_utf8(read_file(path)));
    EXPECT_EQ(profilestring(path, "oem", "公司", ""), "学校");
    EXPECT_EQ(setprofilestring(env.root() + "/no/such/dir/x.ini", "a", "b", "c"), -1);
    // A line break can't smuggle in a key or a section.
    EXPECT_EQ(setprofilestring(path, "oem", "地址", "x\n软件名=假"), -1);
    EXPECT_EQ(setprofilestring(path, "oem]\n[App", "k", "v"), -1);
    // The refused writes must have changed nothing: no extra key has appeared and the earlier
    // value is still there.
    EXPECT_EQ(profilestring(path, "oem", "软件名", "none"), "none");
    EXPECT_EQ(profilestring(path, "oem", "地址", ""), "北京");
}

}  // namespace
