/*
 * Tests bc_f_checkmusic on real files and a real database. It takes a path, compares the file's
 * first bytes with its extension, and answers the path under which the file is then found. The
 * tests pin down when a file is renamed, which names and files are left alone, and that stored
 * rows change together with the file or not at all. The fixture's file() writes a file below the
 * data folder and gives its path, sql() and value() reach the tables, and refuse() makes one kind
 * of statement fail on one table.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "windows/library/bc_f_checkmusic.h"
#include "windows/library/tests/library_fixture.h"

namespace {

const QByteArray asf = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C") + "rest of the header";
// The length is given because the literal contains zero bytes, where a conversion from a plain C
// string would stop: 3 letters and 7 escaped bytes make 10.
const QByteArray id3 = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x21", 10) + "frames";
const QByteArray mpeg_frame = QByteArray::fromHex("FFFB9064") + "frame data";
const QByteArray riff = "RIFF\x24\x00\x00\x00WAVEfmt ";
const QByteArray adts_aac = QByteArray::fromHex("FFF15080");
const QByteArray ogg = "OggS\x00\x02 some page";

class checkmusic : public library_fixture {};

struct check_case {
    const char* name;                   // the file's name as passed, blanks included
    std::optional<QByteArray> content;  // no file at all when empty
    const char* answer;                 // the name answered, which is the one found on disk
};

// Writes each case's content under its name, runs the check and compares the answer, then reads
// the answered file back to show that a rename left its bytes unchanged.
TEST_F(checkmusic, renames_only_what_the_first_bytes_prove) {
    // In the first group a1.mp3 with asf content becomes a1.wma, while a2.Wma already agrees with
    // its content and keeps its own mix of cases. b6.mp3 holds one byte less than the 16 that the
    // other asf cases start with, so it proves nothing.
    const check_case cases[] = {
        {"a1.mp3", asf, "a1.wma"},
        {"a2.Wma", asf, "a2.Wma"},
        {"a3.WMA", asf, "a3.WMA"},
        {"a4.wma", id3, "a4.mp3"},
        {"a5.wma", mpeg_frame, "a5.mp3"},
        {"a6.ogg", id3, "a6.mp3"},
        {"a7.MP3", mpeg_frame, "a7.MP3"},
        // Content nothing proves keeps its name.
        {"b1.wma", riff, "b1.wma"},
        {"b2.ogg", ogg, "b2.ogg"},
        {"b3.wma", adts_aac, "b3.wma"},
        {"b4.wma", QByteArray("abc"), "b4.wma"},
        {"b5.wma", QByteArray(), "b5.wma"},
        {"b6.mp3", asf.left(15), "b6.mp3"},
        // Only a dot and three characters make an extension to replace.
        {"c1.mpeg", id3, "c1.mpeg"},
        {"c2mp3", asf, "c2mp3"},
        {"c3", asf, "c3"},
        // Names ending in WAV are taken at their word, and blanks around a name are dropped.
        {"d1.WAV", asf, "d1.WAV"},
        {"d2.Wav", std::nullopt, "d2.Wav"},
        {"  d3.mp3 ", asf, "d3.wma"},
        {"e1.mp3", std::nullopt, "e1.mp3"},
    };
    for (const check_case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString dir = env.data_folder() + QStringLiteral("/Song/");
        // nullopt leaves the disk without a file, as in e1.mp3, whereas b5.wma has an empty
        // QByteArray and so gets an empty file.
        if (c.content)
            file(QStringLiteral("Song/") + name.trimmed(), *c.content);
        // A name given with blanks stands for a whole path given with blanks around it.
        const QString input = name.startsWith(QLatin1Char(' '))
                                  ? QStringLiteral("  ") + dir + name.trimmed() + QLatin1Char(' ')
                                  : dir + name;
        const QString answer = bc_f_checkmusic(input);
        EXPECT_EQ(answer, dir + QString::fromLatin1(c.answer)) << c.name;
        // Cases without a file have only their answer to compare; there is nothing to read back.
        if (c.content) {
            EXPECT_TRUE(QFileInfo(answer).isFile()) << c.name;
            QFile f(answer);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.name;
            EXPECT_EQ(f.readAll(), *c.content) << c.name;
        }
    }
    // A path of blanks alone is trimmed down to nothing, and the answer is empty.
    EXPECT_EQ(bc_f_checkmusic(QStringLiteral("  ")), QString());
}

// Separates blanks that belong to a file's name on disk from blanks that merely surround the path
// passed in.
TEST_F(checkmusic, a_name_with_blanks_of_its_own_is_kept_and_only_blanks_are_trimmed) {
    const QString dir = env.data_folder() + QStringLiteral("/Song/");
    // All three contents agree with their extensions, so no rename can blur what the test says
    // about trimming.
    file(QStringLiteral("Song/Trail.mp3 "), mpeg_frame);
    file(QStringLiteral("Song/ Lead.wma"), asf);
    file(QStringLiteral("Song/Tab.mp3"), mpeg_frame);
    const struct {
        QString given, answer;
    } cases[] = {
        // The file system's own name, blanks and all.
        {dir + QStringLiteral("Trail.mp3 "), dir + QStringLiteral("Trail.mp3 ")},
        {dir + QStringLiteral(" Lead.wma"), dir + QStringLiteral(" Lead.wma")},
        // Stray blanks around a name that has none are dropped; other white space is not a blank.
        {QStringLiteral(" ") + dir + QStringLiteral("Tab.mp3  "), dir + QStringLiteral("Tab.mp3")},
        {dir + QStringLiteral("Tab.mp3\t"), dir + QStringLiteral("Tab.mp3\t")},
        {dir + QStringLiteral("Tab.mp3\n"), dir + QStringLiteral("Tab.mp3\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bc_f_checkmusic(c.given), c.answer) << c.given.toStdString();
    // The answer alone could match by accident, so the file is also looked up under its name with
    // the trailing blank.
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("Trail.mp3 ")));
}

TEST_F(checkmusic, never_opens_or_renames_anything_but_a_regular_file) {
    const QString dir = env.data_folder() + QStringLiteral("/Song");
    // A folder with a song's name: it must be answered as given and still be a folder afterwards.
    QDir().mkpath(dir + QStringLiteral("/Live.wma"));
    const QString fifo = dir + QStringLiteral("/Pipe.wma");
    // Opening a pipe for reading waits until somebody writes to it, so a check that opened this
    // one would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(bc_f_checkmusic(dir + QStringLiteral("/Live.wma")), dir + QStringLiteral("/Live.wma"));
    EXPECT_EQ(bc_f_checkmusic(fifo), fifo);
    EXPECT_EQ(bc_f_checkmusic(QStringLiteral("/dev/null.mp3")), QStringLiteral("/dev/null.mp3"));
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/Live.wma")).isDir());
    // Neither the folder nor the pipe may have turned up under the other extension.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Live.mp3")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Pipe.mp3")));
}

// Song.mp3 has content that calls for the name Song.wma, but that name is taken. The check must
// then answer the old path and leave both files where they are.
TEST_F(checkmusic, never_replaces_a_file_of_the_new_name) {
    const QString song = file(QStringLiteral("Song/Song.mp3"), asf);
    const QString other = file(QStringLiteral("Song/Song.wma"), "another song");
    EXPECT_EQ(bc_f_checkmusic(song), song);
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The other song's bytes show that it was not overwritten.
    EXPECT_EQ(f.readAll(), QByteArray("another song"));
    EXPECT_TRUE(QFileInfo(song).isFile());
}

// After a rename, rows holding the old path must hold the new one, in the library, the playlist
// and the background music.
TEST_F(checkmusic, stored_rows_follow_the_renamed_file) {
    const QString song = file(QStringLiteral("Song/Song.mp3"), asf);
    const QString bm = file(QStringLiteral("Music/Calm.wma"), id3);
    // arg() fills every %1 with the song's path. The row 'Other' stores that path with an x added,
    // so it shows that only a whole path matches, not one that begins alike.
    sql(QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                       "values ('Song', 1, '%1', 100, 1), ('Other', 2, '%1x', 100, 1);"
                       "insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtimes, "
                       "playvolume, hotflag) values (0, 'Song', 1, '%1', 1, 100, 0);"
                       "insert into bc_t_bm (bmid, bmname, bmpath, bmvolume, sysflag) values "
                       "(2, 'Calm', 'Calm.wma', 40, 0), (3, 'Else', 'Song.mp3', 40, 0)")
            .arg(song));
    const QString wma = env.data_folder() + QStringLiteral("/Song/Song.wma");
    EXPECT_EQ(bc_f_checkmusic(song), wma);
    EXPECT_EQ(value(QStringLiteral("select musicpath from bc_t_music where musicname = 'Song'")).toString(),
              wma);
    EXPECT_EQ(value(QStringLiteral("select musicpath from bc_t_music where musicname = 'Other'")).toString(),
              song + QLatin1Char('x'));
    EXPECT_EQ(value(QStringLiteral("select musicpath from bc_t_playlist")).toString(), wma);
    // Background music is named by its bare name, and only for files of the Music folder.
    EXPECT_EQ(value(QStringLiteral("select bmpath from bc_t_bm where bmid = 3")).toString(),
              QStringLiteral("Song.mp3"));
    // This file lies in the Music folder, so its bmpath follows from Calm.wma to Calm.mp3, still
    // without a folder.
    EXPECT_EQ(bc_f_checkmusic(bm), env.data_folder() + QStringLiteral("/Music/Calm.mp3"));
    EXPECT_EQ(value(QStringLiteral("select bmpath from bc_t_bm where bmid = 2")).toString(),
              QStringLiteral("Calm.mp3"));
}

TEST_F(checkmusic, keeps_the_name_when_the_rows_cannot_follow) {
    const QString song = file(QStringLiteral("Song/Song.mp3"), asf);
    sql(QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                       "values ('Song', 1, '%1', 100, 1);"
                       "insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtimes, "
                       "playvolume, hotflag) values (0, 'Song', 1, '%1', 1, 100, 0)")
            .arg(song));
    // From here updates of bc_t_playlist fail while those of bc_t_music are still possible, which
    // gives a rename that could be recorded only in part.
    refuse(QStringLiteral("update"), QStringLiteral("bc_t_playlist"));
    EXPECT_EQ(bc_f_checkmusic(song), song);
    EXPECT_TRUE(QFileInfo(song).isFile());
    // The library's row has to hold the old path too, or it would name a file that does not exist.
    EXPECT_EQ(value(QStringLiteral("select musicpath from bc_t_music")).toString(), song);
}

}  // namespace
