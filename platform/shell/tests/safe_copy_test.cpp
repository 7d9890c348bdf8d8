/*
 * Tests safe_copy on real files and run_program through its responder. The copy test is one
 * sequence on a single target whose content tells what a call did: "new sound" after a copy, "old
 * sound" when the target was left alone. write() puts the old content back between steps.
 */
#include "platform/shell/safe_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/shell/run_program.h"
#include "platform/testkit/test_env.h"

namespace {

// WriteOnly empties an existing file first, so `content` is all it holds afterwards.
void write(const QString& file, const QByteArray& content) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that can't be opened reads as empty.
QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SafeCopy, CopiesReplacesOnlyWhenToldAndNeverHarmsTheOldTarget) {
    test_env env;
    const QString dir = env.root();
    QDir(dir).mkpath("Music");
    const QString song = dir + "/晨曲.mp3";
    const QString target = dir + "/Music/晨曲.mp3";
    write(song, "new sound");

    EXPECT_EQ(safe_copy(song, target), copy_result::copied);
    EXPECT_EQ(read(target), "new sound");
    EXPECT_EQ(read(song), "new sound");

    // A different file of that name stays unless the caller says to replace it.
    write(target, "old sound");
    EXPECT_EQ(safe_copy(song, target), copy_result::exists);
    EXPECT_EQ(read(target), "old sound");
    // The same call as before except for `replace`, which now lets the rename take the name.
    EXPECT_EQ(safe_copy(song, target, true), copy_result::copied);
    EXPECT_EQ(read(target), "new sound");

    // The same file, also through a link or a path written the scripts' way: nothing touched.
    EXPECT_EQ(safe_copy(target, target, true), copy_result::same_file);
    ASSERT_TRUE(QFile::link(target, dir + "/link.mp3"));
    EXPECT_EQ(safe_copy(dir + "/link.mp3", target, true), copy_result::same_file);
    EXPECT_EQ(safe_copy(song, dir + "\\晨曲.mp3", true), copy_result::same_file);
    EXPECT_EQ(read(target), "new sound");

    // Failures leave the old target as it was and no temporary file behind.
    write(target, "old sound");
    // The calls with a non-empty source pass `replace`, so an answer of exists can't hide the real
    // reason.
    EXPECT_EQ(safe_copy(dir + "/missing.mp3", target, true), copy_result::failed);
    EXPECT_EQ(safe_copy(dir + "/Music", target, true), copy_result::failed);
    EXPECT_EQ(safe_copy(song, dir + "/Music", true), copy_result::failed);
    EXPECT_EQ(safe_copy(song, dir + "/nowhere/x.mp3", true), copy_result::failed);
    EXPECT_EQ(safe_copy("", target), copy_result::failed);
    EXPECT_EQ(read(target), "old sound");
    // The only entry left is the target; Hidden would show a leftover .copy- file.
    EXPECT_EQ(QDir(dir + "/Music").entryList(QDir::Files | QDir::Hidden), QStringList{"晨曲.mp3"});
}

TEST(RunProgram, TheResponderSeesTheArgumentsAsAList) {
    QString program;
    QStringList arguments;
    set_run_program_responder([&](const QString& p, const QStringList& a) {
        program = p;
        arguments = a;
        return true;
    });
    EXPECT_TRUE(run_program("notepad", {"/data/a b; rm -rf ~.txt"}));
    EXPECT_EQ(program, "notepad");
    EXPECT_EQ(arguments, QStringList{"/data/a b; rm -rf ~.txt"});
    // Without this, the calls below would still reach the lambda and answer true.
    set_run_program_responder({});
    EXPECT_FALSE(run_program("", {}));
    EXPECT_FALSE(run_program("/nonexistent/program", {"x"}));
}

}  // namespace
