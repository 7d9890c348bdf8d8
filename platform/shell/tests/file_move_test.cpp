/*
 * Tests movefile and safe_copy on real files in the folder test_env provides. The files get
 * different texts, so reading the names after a call shows which file sits where. The test for
 * moves between file systems needs a second one and is skipped without it.
 */
#include "platform/shell/file_move.h"
#include "platform/shell/safe_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/testkit/test_env.h"

namespace {

// Empty for a missing file too, so only a comparison with non-empty text proves that the file is
// there.
QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 0 when stat can't reach the path.
dev_t device_of(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : 0;
}

}  // namespace

TEST(file_move, renames_files_and_folders_but_never_onto_an_existing_name) {
    test_env env;
    const QString r = env.root();
    write_file(r + "/old.mp3", "old");
    write_file(r + "/taken.wma", "taken");
    EXPECT_FALSE(movefile(r + "/old.mp3", r + "/taken.wma"));
    EXPECT_EQ(read(r + "/old.mp3"), "old");
    EXPECT_EQ(read(r + "/taken.wma"), "taken");

    QDir().mkpath(r + "/folder");
    // An existing folder blocks the name too; the file isn't moved into it.
    EXPECT_FALSE(movefile(r + "/old.mp3", r + "/folder"));
    // The backslash counts as a folder separator: the file arrives as old.wma in the root.
    EXPECT_TRUE(movefile(r + "/old.mp3", r + "\\old.wma"));
    EXPECT_EQ(read(r + "/old.wma"), "old");
    EXPECT_FALSE(QFile::exists(r + "/old.mp3"));
    EXPECT_TRUE(movefile(r + "/folder", r + "/renamed"));
    EXPECT_TRUE(QDir(r + "/renamed").exists());

    EXPECT_FALSE(movefile(r + "/missing", r + "/x"));
    EXPECT_FALSE(movefile(QString(), r + "/x"));
}

TEST(file_move, moves_a_file_to_another_file_system_without_replacing) {
    test_env env;
    QTemporaryDir other(QStringLiteral("/dev/shm/tolvane-move-XXXXXX"));
    // A plain rename can't cross file systems, so the test means something only when the two
    // device numbers differ.
    if (!other.isValid() || device_of(other.path()) == device_of(env.root()))
        GTEST_SKIP() << "no second file system to move to";
    write_file(env.root() + "/song.mp3", "song");
    write_file(other.path() + "/taken.mp3", "taken");
    EXPECT_FALSE(movefile(env.root() + "/song.mp3", other.path() + "/taken.mp3"));
    EXPECT_EQ(read(other.path() + "/taken.mp3"), "taken");
    EXPECT_TRUE(movefile(env.root() + "/song.mp3", other.path() + "/song.mp3"));
    EXPECT_EQ(read(other.path() + "/song.mp3"), "song");
    EXPECT_FALSE(QFile::exists(env.root() + "/song.mp3"));
}

namespace {

// Runs in sequence on one target: a step starts from the content left there before it.
TEST(SafeCopy, CopiesReplacesOnlyWhenToldAndNeverHarmsTheOldTarget) {
    test_env env;
    const QString dir = env.root();
    QDir(dir).mkpath("Music");
    const QString song = dir + "/晨曲.mp3";
    const QString target = dir + "/Music/晨曲.mp3";
    write_file(song, "new sound");

    EXPECT_EQ(safe_copy(song, target), copy_result::copied);
    EXPECT_EQ(read(target), "new sound");
    EXPECT_EQ(read(song), "new sound");

    // A different file of that name stays unless the caller says to replace it.
    write_file(target, "old sound");
    EXPECT_EQ(safe_copy(song, target), copy_result::exists);
    EXPECT_EQ(read(target), "old sound");
    EXPECT_EQ(safe_copy(song, target, true), copy_result::copied);
    EXPECT_EQ(read(target), "new sound");

    // The same file, also through a link or a path written the scripts' way: nothing touched.
    EXPECT_EQ(safe_copy(target, target, true), copy_result::same_file);
    ASSERT_TRUE(QFile::link(target, dir + "/link.mp3"));
    EXPECT_EQ(safe_copy(dir + "/link.mp3", target, true), copy_result::same_file);
    // The path of `song` itself once the backslash is converted, so `replace` has nothing to do.
    EXPECT_EQ(safe_copy(song, dir + "\\晨曲.mp3", true), copy_result::same_file);
    EXPECT_EQ(read(target), "new sound");

    // Failures leave the old target as it was and no temporary file behind.
    write_file(target, "old sound");
    // In turn: no source, a folder as source, a folder as target, a target folder that doesn't
    // exist, an empty source.
    EXPECT_EQ(safe_copy(dir + "/missing.mp3", target, true), copy_result::failed);
    EXPECT_EQ(safe_copy(dir + "/Music", target, true), copy_result::failed);
    EXPECT_EQ(safe_copy(song, dir + "/Music", true), copy_result::failed);
    EXPECT_EQ(safe_copy(song, dir + "/nowhere/x.mp3", true), copy_result::failed);
    EXPECT_EQ(safe_copy("", target), copy_result::failed);
    EXPECT_EQ(read(target), "old sound");
    // Hidden is needed to see a leftover, as the temporary names start with a dot.
    EXPECT_EQ(QDir(dir + "/Music").entryList(QDir::Files | QDir::Hidden), QStringList{"晨曲.mp3"});
}

}  // namespace
