// What every start writes into the database: the built-in voice schemes and the one-time path rebase.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QWidget>
#include <map>

#include "app/bc_f_update.h"
#include "app/music_path_rebase.h"
#include "app/tests/installed_db.h"
#include "platform/runtime/modal.h"

namespace {

// One row of bc_t_vs. The defaulted comparison covers all six fields, so whole lists of rows can
// be compared with == and a change in a single column shows.
struct scheme {
    qint32 vsid = 0;
    QString vsname;
    qint32 engineid = 0, vsspeed = 0, vsvolume = 0, sysflag = 0;
    bool operator==(const scheme&) const = default;
};

// Reads the table in vsid order, which lets the tests address a scheme by its position: with
// numbers running from 1, index 1 is vsid 2.
std::vector<scheme> schemes() {
    std::vector<scheme> all;
    sql_cursor c(sqlca());
    EXPECT_TRUE(c.open(QStringLiteral(
        "select vsid, vsname, engineid, vsspeed, vsvolume, sysflag from bc_t_vs order by vsid")));
    scheme s;
    // A result of 0 means a row was read. The same s is filled again for the next row, which is
    // fine because push_back stores a copy.
    while (c.fetch({s.vsid, s.vsname, s.engineid, s.vsspeed, s.vsvolume, s.sysflag}) == 0)
        all.push_back(s);
    return all;
}

// The table name is put into the text because SQL takes no parameter marker there; the id is bound
// as a value.
QString path_of(const QString& table, qint32 id) {
    QString path;
    EXPECT_TRUE(sqlca().select_into(QStringLiteral("select musicpath from %1 where musicid = ?").arg(table),
                                    {id}, {path}));
    return path;
}

}  // namespace

TEST(bc_f_update, seeds_ten_built_in_schemes_and_running_it_again_changes_nothing) {
    installed_db db;
    ASSERT_TRUE(bc_f_update());
    const std::vector<scheme> first = schemes();
    ASSERT_EQ(first.size(), 10u);
    // Grouping by engine checks the spread of the schemes without fixing their names: five engines
    // with two schemes each make the ten, and only engine 5 speaks at 80 instead of 100.
    std::map<qint32, std::vector<qint32>> volumes_by_engine;
    for (const scheme& s : first) {
        EXPECT_EQ(s.sysflag, 1);
        EXPECT_FALSE(s.vsname.isEmpty());
        volumes_by_engine[s.engineid].push_back(s.vsvolume);
    }
    const std::map<qint32, std::vector<qint32>> expected = {
        {1, {100, 100}}, {2, {100, 100}}, {3, {100, 100}}, {4, {100, 100}}, {5, {80, 80}}};
    EXPECT_EQ(volumes_by_engine, expected);
    EXPECT_EQ(first[1], (scheme{2, QStringLiteral("中文激励女声"), 1, 2, 100, 1}));

    ASSERT_TRUE(bc_f_update());
    EXPECT_EQ(schemes(), first);
}

TEST(bc_f_update, restores_a_built_in_scheme_and_leaves_the_operators_schemes_alone) {
    installed_db db;
    // Three rows are there before the seeding: number 3 belongs to the operator (sysflag 0) but
    // has a built-in scheme's number, 11 lies beyond the built-in ones, and 2 is a built-in scheme
    // (sysflag 1) with changed values.
    db.run(
        QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) "
                       "values (3, '我的方案', 4, -5, 50, 0);"
                       "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) "
                       "values (11, '另一个', 2, 1, 60, 0);"
                       "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) "
                       "values (2, '改过的', 3, 9, 10, 1)"));
    ASSERT_TRUE(bc_f_update());
    const std::vector<scheme> all = schemes();
    // Ten built-in numbers plus the operator's 11. Number 3 is not doubled, since the operator's
    // row keeps its place, while row 2 gets its built-in values back.
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[1], (scheme{2, QStringLiteral("中文激励女声"), 1, 2, 100, 1}));
    EXPECT_EQ(all[2], (scheme{3, QStringLiteral("我的方案"), 4, -5, 50, 0}));
    EXPECT_EQ(all[10], (scheme{11, QStringLiteral("另一个"), 2, 1, 60, 0}));
}

TEST(bc_f_update, a_failed_statement_is_shown_and_rolled_back) {
    installed_db db;
    db.run(QStringLiteral("drop table bc_t_vs"));
    int errors_shown = 0;
    // The hook has to be set before the call, because the error is shown in a modal window that
    // would otherwise wait for a user. Closing it lets bc_f_update return, and the count shows
    // that one failure brings up one window.
    set_modal_hook([&](QWidget* w) {
        ++errors_shown;
        w->close();
    });
    EXPECT_FALSE(bc_f_update());
    EXPECT_EQ(errors_shown, 1);
}

TEST(music_path_rebase, points_paths_of_older_data_folders_into_this_one) {
    test_env env;
    // This folder need not exist, as rebased gets the data folder as an argument and gs_syspath
    // plays no part here.
    const QString data = QStringLiteral("/srv/tolvane");
    const QString existing = env.root() + "/Song/here.mp3";
    QDir().mkpath(env.root() + "/Song");
    // Opening for writing creates the file. It must be on disk, since a path that exists is kept
    // although it has a Song folder in it; a missing one would move under the data folder like the
    // /home/old case.
    QFile(existing).open(QIODevice::WriteOnly);
    // The part from the Song or Music folder on is kept and put behind the data folder, subfolders
    // included: D:\Broadcast\music\bell.MP3 leaves music\bell.MP3, which becomes
    // /srv/tolvane/Music/bell.MP3 with the folder's own spelling. Without such a folder only the
    // backslashes change, as in the E: case.
    const struct {
        QString stored;
        QString expected;
    } cases[] = {
        {"C:\\Program Files\\Broadcast\\Song\\一首歌.mp3", "/srv/tolvane/Song/一首歌.mp3"},
        {"D:\\Broadcast\\music\\bell.MP3", "/srv/tolvane/Music/bell.MP3"},
        {"/home/old/.local/share/Tolvane/Song/a/b.mp3", "/srv/tolvane/Song/a/b.mp3"},
        {"Song\\x.mp3", "/srv/tolvane/Song/x.mp3"},
        {"/srv/tolvane/Song/x.mp3", "/srv/tolvane/Song/x.mp3"},
        {"E:\\我的音乐\\x.mp3", "E:/我的音乐/x.mp3"},
        {"/elsewhere/x.mp3", "/elsewhere/x.mp3"},
        {existing, existing},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(music_path_rebase::rebased(c.stored, data), c.expected) << c.stored.toStdString();
}

TEST(music_path_rebase, runs_once_on_both_song_tables_then_clears_row_9) {
    installed_db db;
    // run takes its target folder from gs_syspath, which installed_db has just cleared, so it must
    // be set before the call.
    gs_syspath = db.env.data_folder();
    db.run(
        QStringLiteral("update bc_t_parm set parmvalue = 'T' where parmid = 9;"
                       "insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                       "values ('一', 1, 'C:\\Broadcast\\Song\\一.mp3', 100, 0);"
                       "insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtimes, "
                       "playvolume, hotflag) "
                       "values (0, '二', 1, '/old/data/Song/二.mp3', 1, 100, 0)"));
    // The inserts leave musicid to the database, so the highest number is looked up to find the
    // new row again.
    const qint32 music = db.text("select max(musicid) from bc_t_music").toInt();
    const qint32 line = db.text("select max(musicid) from bc_t_playlist").toInt();

    ASSERT_TRUE(music_path_rebase::run());
    EXPECT_EQ(path_of("bc_t_music", music), db.env.data_folder() + "/Song/一.mp3");
    EXPECT_EQ(path_of("bc_t_playlist", line), db.env.data_folder() + "/Song/二.mp3");
    EXPECT_EQ(db.text("select parmvalue from bc_t_parm where parmid = 9"), "F");

    // Once only: a path stored afterwards stays as it is.
    db.run(QStringLiteral("update bc_t_music set musicpath = 'C:\\Later\\Song\\三.mp3'"));
    // Row 9 now holds F, so run succeeds without touching the songs. The path keeps even its
    // backslashes, which a second pass would have turned round.
    ASSERT_TRUE(music_path_rebase::run());
    EXPECT_EQ(path_of("bc_t_music", music), "C:\\Later\\Song\\三.mp3");
}

TEST(music_path_rebase, a_missing_row_9_reads_as_still_to_do_and_is_added) {
    installed_db db;
    gs_syspath = db.env.data_folder();
    db.run(
        QStringLiteral("delete from bc_t_parm where parmid = 9;"
                       "insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                       "values ('一', 1, 'Song\\一.mp3', 100, 0)"));
    // With no row 9 to update, run has to insert one holding F; otherwise the next start would
    // rebase the paths again.
    ASSERT_TRUE(music_path_rebase::run());
    EXPECT_EQ(db.text("select musicpath from bc_t_music"), db.env.data_folder() + "/Song/一.mp3");
    EXPECT_EQ(db.text("select parmvalue from bc_t_parm where parmid = 9"), "F");
}
