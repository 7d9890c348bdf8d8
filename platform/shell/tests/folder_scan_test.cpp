/*
 * Tests the Windows-style folder listing: findfirstfile opens a listing and gives its first entry,
 * findnextfile gives the next until it answers 0, and findclose ends it. list() runs that cycle
 * once for a pattern, while scan() repeats it down a folder tree. The tests create small files and
 * links and compare names, order and attributes.
 */
#include "platform/shell/folder_scan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "platform/testkit/test_env.h"

namespace {

// One byte goes into the file, which the size check further down relies on.
void touch(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

struct entry {
    QString name;
    quint32 attributes;
};

// A do loop, because findfirstfile has already filled `data` with the first entry. No listing
// gives an empty vector, and there's no handle to close then.
std::vector<entry> list(const QString& pattern) {
    std::vector<entry> entries;
    win32_find_data data;
    const qint32 handle = findfirstfile(pattern, data);
    if (handle == invalid_handle_value)
        return entries;
    do
        entries.push_back({data.cfilename, data.dwfileattributes});
    while (findnextfile(handle, data) != 0);
    EXPECT_NE(findclose(handle), 0);
    return entries;
}

QStringList names(const std::vector<entry>& entries) {
    QStringList n;
    for (const auto& e : entries)
        n << e.name;
    return n;
}

// The library's folder scan: depth first into every entry marked as a folder, songs by extension.
void scan(const QString& path, QStringList& songs, int& listings) {
    const QString p = path.endsWith('\\') ? path : path + '\\';
    win32_find_data data;
    const qint32 handle = findfirstfile(p + "*", data);
    if (handle == invalid_handle_value)
        return;
    ++listings;
    do {
        const QString name = data.cfilename;
        // Entering "." or ".." would send the scan round in circles.
        if (name == "." || name == ".." || name.trimmed().isEmpty())
            continue;
        // The recursion has its own `data`, so this listing's current entry survives it.
        if (data.dwfileattributes & file_attribute_directory)
            scan(p + name, songs, listings);
        if (name.trimmed().right(4).toLower() == ".mp3")
            songs << name;
    } while (findnextfile(handle, data) != 0);
    findclose(handle);
}

}  // namespace

TEST(folder_scan, lists_entries_by_name_case_ignored_with_their_attributes) {
    test_env env;
    const QString root = env.root() + "/music";
    QDir().mkpath(root + "/Beta");
    for (const char* f : {"c.MP3", "A.mp3", "b.wav", ".hidden.mp3"})
        touch(root + "/" + f);
    const auto entries = list(root + "\\*");
    // With case ignored, b.wav comes before Beta because '.' sorts before 'e'; by character code
    // Beta would come first.
    EXPECT_EQ(names(entries), QStringList({".hidden.mp3", "A.mp3", "b.wav", "Beta", "c.MP3"}));
    EXPECT_EQ(entries[0].attributes, file_attribute_archive | file_attribute_hidden);
    EXPECT_EQ(entries[1].attributes, file_attribute_archive);
    EXPECT_EQ(entries[3].attributes, file_attribute_directory);
    // *.* matches names without a dot too, here Beta.
    EXPECT_EQ(names(list(root + "/*.*")), names(entries));
}

TEST(folder_scan, patterns_ignore_case) {
    test_env env;
    const QString root = env.root() + "/music";
    QDir().mkpath(root);
    for (const char* f : {"a.mp3", "B.MP3", "c.Mp3x", "d.wav", "e1.mp3"})
        touch(root + "/" + f);
    // The pattern must match to the end of the name, which leaves out c.Mp3x.
    EXPECT_EQ(names(list(root + "/*.mp3")), QStringList({"a.mp3", "B.MP3", "e1.mp3"}));
    // ? takes one character, so e1.mp3 drops out.
    EXPECT_EQ(names(list(root + "/?.MP3")), QStringList({"a.mp3", "B.MP3"}));
    EXPECT_EQ(names(list(root + "/D.WAV")), QStringList({"d.wav"}));
}

TEST(folder_scan, a_missing_or_empty_folder_or_no_match_gives_no_listing) {
    test_env env;
    QDir().mkpath(env.root() + "/empty");
    win32_find_data data;
    // In turn: no such folder, nothing in it, nothing that matches, no pattern after the slash.
    for (const QString& pattern :
         {env.root() + "/missing/*", env.root() + "/empty/*", env.root() + "/*.none", env.root() + "/"})
        EXPECT_EQ(findfirstfile(pattern, data), invalid_handle_value) << pattern.toStdString();
    EXPECT_EQ(findnextfile(12345, data), 0);
    EXPECT_EQ(findclose(12345), 0);
}

TEST(folder_scan, a_name_never_carries_a_longer_earlier_name) {
    test_env env;
    QDir().mkpath(env.root() + "/music");
    touch(env.root() + "/music/a_long_name.mp3");
    touch(env.root() + "/music/b.mp3");
    win32_find_data data;
    const qint32 handle = findfirstfile(env.root() + "/music/*", data);
    ASSERT_NE(handle, invalid_handle_value);
    ASSERT_NE(findnextfile(handle, data), 0);
    // `data` is used again: nothing of a_long_name.mp3 may remain behind the shorter name.
    EXPECT_EQ(data.cfilename, "b.mp3");
    EXPECT_EQ(data.nfilesizelow, 1u);
    EXPECT_EQ(findnextfile(handle, data), 0);
    findclose(handle);
}

TEST(folder_scan, a_scan_through_a_link_loop_ends) {
    test_env env;
    const QString root = env.root() + "/music";
    QDir().mkpath(root + "/a/b");
    touch(root + "/a/b/song.mp3");
    touch(root + "/top.mp3");
    // b/up leads back to music; a/b/across leads to a, and a/twin to a/b: loops two and three levels long.
    ASSERT_TRUE(QFile::link(root, root + "/a/b/up"));
    ASSERT_TRUE(QFile::link(root + "/a", root + "/a/b/across"));
    ASSERT_TRUE(QFile::link(root + "/a/b", root + "/a/twin"));
    EXPECT_EQ(getfileattributes(root + "/a/b/up"), file_attribute_directory | file_attribute_reparse_point);

    QStringList songs;
    int listings = 0;
    // scan() does try up and across, as both carry the folder attribute; findfirstfile refuses
    // them, which ends the descent.
    scan(root, songs, listings);
    // music, a, a/b, a/twin (= a/b once more): the links back up are not listed.
    EXPECT_EQ(listings, 4);
    // song.mp3 comes twice, through a/b and a/twin, and top.mp3 last because the scan finishes
    // folder a first.
    EXPECT_EQ(songs, QStringList({"song.mp3", "song.mp3", "top.mp3"}));
    win32_find_data data;
    EXPECT_EQ(findfirstfile(root + "/a/b/up/*", data), invalid_handle_value);
    // a/twin is a/b, so across leads back to a, already on the path.
    EXPECT_EQ(findfirstfile(root + "/a/twin/across/*", data), invalid_handle_value);
}

TEST(folder_scan, file_attributes_of_single_entries) {
    test_env env;
    touch(env.root() + "/f.mp3");
    EXPECT_EQ(getfileattributes(env.root() + "\\f.mp3"), file_attribute_archive);
    EXPECT_EQ(getfileattributes(env.root()), file_attribute_directory);
    EXPECT_EQ(getfileattributes(env.root() + "/none"), invalid_file_attributes);
}
