/*
 * Prepares installations in the folders of a test environment and checks what is left on disk, in
 * the registry, in the ODBC ini and in the database. Most tests call prepare, read the results
 * back and often call it again to show that existing data and passwords are kept. The link test
 * arranges an installation by hand instead, notes the rights of its files, runs keep_private and
 * compares them. Each test builds its test_env before it touches a path, and database contents are
 * read through a separate transaction after set_login.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>

#include <functional>

#include "app/installation.h"
#include "app/password_form.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/registry_store.h"
#include "platform/runtime/settings.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

// Every preparation in these tests goes through here, so all passwords are stored in the same
// form.
installation::outcome prepare(const QString& source, const QString& data) {
    return installation::prepare(source, data, password_form::fastest());
}

QString admin_password(transaction& t) {
    QString stored;
    EXPECT_TRUE(t.select_into("select userpassword from bc_t_user where userid = 'Admin'", {}, {stored}));
    return stored;
}

TEST(Installation, PrepareCreatesWhatIsMissingAndKeepsWhatExists) {
    test_env env;
    const QString source = env.root() + "/source";
    // Neither this folder nor its parent exists yet, so prepare has to make both.
    const QString data = env.root() + "/fresh/Tolvane";
    write_file(source + "/oem.ini", "[oem]\n");
    write_file(source + "/Music/连续铃声.MP3", "bell");
    // Without the environment's own ini, the entries checked below can only come from prepare.
    QFile::remove(installation::odbc_ini_file());

    auto first = prepare(source, data);
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_TRUE(QFile::exists(data + "/Music/连续铃声.MP3"));
    for (const char* folder : installation::data_subfolders)
        EXPECT_TRUE(QFileInfo(data + "/" + QString::fromUtf8(folder)).isDir()) << folder;
    EXPECT_EQ(profilestring(installation::odbc_ini_file(), "Tolvanedata", "Database", ""),
              data + "/Tolvanedata.db");
    EXPECT_EQ(profilestring(installation::odbc_ini_file(), "Tolvanedata", "Timeout", ""), "60");
    // With this option set, the SQLite ODBC driver does not create a missing database file when it
    // connects.
    EXPECT_EQ(profilestring(installation::odbc_ini_file(), "Tolvanedata", "NoCreat", ""), "1");
    QString syspath;
    ASSERT_EQ(registryget(installation::syspath_key, "SYSPath", syspath), 1);
    EXPECT_EQ(syspath, data);
    // What holds the password hashes and the settings is its user's only.
    for (const QString& own : {data, env.root() + "/fresh", data + "/Tolvanedata.db",
                               installation::odbc_ini_file(), registry_file(), settings::file()}) {
        // A missing file reports no rights at all and would pass the next check, so its existence
        // is required first.
        ASSERT_TRUE(QFileInfo::exists(own)) << own.toStdString();
        // The hex digits stand for owner, user, group and other; the mask keeps the last two,
        // which must be zero.
        EXPECT_EQ(QFile::permissions(own) & 0x0077, QFileDevice::Permissions()) << own.toStdString();
    }

    // The user's own edits survive a second run.
    write_file(data + "/oem.ini", "[oem]\n软件名=我的\n");
    // Stands for a folder chosen later by the user; the second run must not put the data folder
    // back.
    ASSERT_EQ(registryset(installation::syspath_key, "SYSPath", "/elsewhere"), 1);
    ASSERT_TRUE(prepare(source, data).ok);
    EXPECT_EQ(profilestring(data + "/oem.ini", "oem", "软件名", ""), "我的");
    ASSERT_EQ(registryget(installation::syspath_key, "SYSPath", syspath), 1);
    EXPECT_EQ(syspath, "/elsewhere");

    // A source named relative to the current folder fills the data folder itself.
    const QString before = QDir::currentPath();
    // A relative source has a meaning only against the current folder, which belongs to the whole
    // process.
    QDir::setCurrent(env.root());
    const QString other = env.root() + "/other";
    // The result is kept until the old folder is restored, since a failed ASSERT would leave the
    // test with the current folder still changed.
    const bool ok = prepare("source", other).ok;
    QDir::setCurrent(before);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(QFile::exists(other + "/Music/连续铃声.MP3"));
}

TEST(Installation, DatabaseAndInitialPasswordAreMadeOnceAndThePasswordShownOnce) {
    test_env env;
    auto first = prepare(QString(), env.data_folder());
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    // A password is reported only by the run that makes the database.
    ASSERT_FALSE(first.new_password.isEmpty());
    EXPECT_EQ(settings::get(installation::initial_password_key), first.new_password);
    EXPECT_EQ(QFile::permissions(settings::file()) & 0x0077, QFileDevice::Permissions());

    transaction t;
    installation::set_login(t);
    ASSERT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
    const QString stored = admin_password(t);
    // The stored text is not the password itself, so it has to be verified rather than compared.
    EXPECT_TRUE(password_form::verify(stored, first.new_password));
    // A changed row reveals whether the second run rebuilds the database or runs the seed rows
    // over it.
    ASSERT_TRUE(test_env::run_script(t, "update bc_t_parm set parmvalue = '本单位' where parmid = 3"));

    auto second = prepare(QString(), env.data_folder());
    ASSERT_TRUE(second.ok) << second.message.toStdString();
    // An empty password tells the caller that there is nothing new to show.
    EXPECT_TRUE(second.new_password.isEmpty());
    EXPECT_EQ(settings::get(installation::initial_password_key), first.new_password);
    // The stored text is identical, so the password was not even stored afresh.
    EXPECT_EQ(admin_password(t), stored);
    QString name;
    ASSERT_TRUE(t.select_into("select parmvalue from bc_t_parm where parmid = 3", {}, {name}));
    EXPECT_EQ(name, "本单位");
}

TEST(Installation, AFreshDatabaseGetsTheKeptPasswordAndShowsIt) {
    test_env env;
    // A password in the settings with no database to match, as after the database was deleted:
    // prepare uses it again instead of making another.
    ASSERT_TRUE(settings::set(installation::initial_password_key, "kept-one"));
    auto out = prepare(QString(), env.data_folder());
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(out.new_password, "kept-one");
    transaction t;
    installation::set_login(t);
    ASSERT_TRUE(t.connect());
    EXPECT_TRUE(password_form::verify(admin_password(t), "kept-one"));
}

TEST(Installation, AnOlderInstallationsFilesAreMadePrivateAndTheMusicFoldersAreLeftAlone) {
    test_env env;
    const QString data = env.root() + "/fresh/Tolvane";
    const QString music = env.root() + "/songs";
    QFile::remove(installation::odbc_ini_file());
    ASSERT_TRUE(prepare(QString(), data).ok);
    ASSERT_TRUE(QDir().mkpath(music));
    // In Qt's digits for owner, user, group and other these equal the modes 0644 and 0755,
    // readable by everyone.
    const QFileDevice::Permissions open_file(0x6644), open_folder(0x7755);
    const QStringList own_files = {data + "/Tolvanedata.db", installation::odbc_ini_file(), registry_file(),
                                   settings::file()};
    const QStringList own_folders = {data, QFileInfo(settings::file()).absolutePath()};
    // One music folder lies inside the data folder and one outside it; both must keep their
    // rights.
    const QStringList music_folders = {data + "/Music", music};
    for (const QString& f : own_files + own_folders + music_folders)
        ASSERT_TRUE(QFile::setPermissions(f, own_files.contains(f) ? open_file : open_folder))
            << f.toStdString();

    ASSERT_TRUE(prepare(QString(), data).ok);
    // The database, the settings and both ini files end at mode 0600, the program's folders below
    // at 0700.
    for (const QString& f : own_files)
        EXPECT_EQ(QFile::permissions(f) & 0x7777, QFileDevice::Permissions(0x6600)) << f.toStdString();
    for (const QString& f : own_folders)
        EXPECT_EQ(QFile::permissions(f) & 0x7777, QFileDevice::Permissions(0x7700)) << f.toStdString();
    for (const QString& f : music_folders)
        EXPECT_EQ(QFile::permissions(f) & 0x7777, open_folder) << f.toStdString();
}

// The rights of what `path` leads to, in octal.
QString mode_of(const QString& path) {
    // stat follows links, so a path through a link gives the rights of its target. The mask drops
    // the file type: a regular file of mode 0100644 gives "644".
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8)
                                                                 : QStringLiteral("missing");
}

TEST(Installation, KeepingFilesPrivateFollowsNoLinkAndLeavesWhatIsNotTheProgramsAlone) {
    // keep_private takes no arguments, so a case reaches it through the registry's data folder and
    // the ODBC ini's database path.
    auto install_at = [](const QString& data, const QString& database) {
        EXPECT_EQ(registryset(installation::syspath_key, "SYSPath", data), 1);
        EXPECT_EQ(setprofilestring(installation::odbc_ini_file(), "Tolvanedata", "Database", database), 1);
    };
    // chmod is not narrowed by the umask, unlike the rights a file gets on creation. The path is
    // returned so that a case can open a file and list it in one expression.
    auto open_up = [](const QString& path, int mode) {
        if (!QFileInfo::exists(path))
            write_file(path, "x");
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
        return path;
    };
    // Each case arranges an installation and answers what must keep its open rights and what of the
    // program's own must be made private all the same; `elsewhere` is an open folder outside the program's.
    struct expected {
        QStringList kept, made_private;
    };
    struct link_case {
        const char* what;
        // Giving files to another user takes root, so such a case is skipped for anyone else.
        bool needs_root;
        std::function<expected(test_env&, const QString& elsewhere)> arrange;
    };
    const link_case cases[] = {
        {"the data folder is a link", false,
         [&](test_env& env, const QString& elsewhere) {
             const QString linked = env.root() + "/linked";
             EXPECT_TRUE(QFile::link(elsewhere, linked));
             install_at(linked, linked + "/Tolvanedata.db");
             // Both the folder behind the link and the database in it keep their rights, although
             // the registry names the link as the data folder.
             return expected{{elsewhere, open_up(elsewhere + "/Tolvanedata.db", 0664)}, {}};
         }},
        {"the database file is a link", false,
         [&](test_env& env, const QString& elsewhere) {
             const QString db = open_up(elsewhere + "/shared.db", 0660);
             // QFile::link does not replace an existing file, so the name has to be free first.
             QFile::remove(env.database_file());
             EXPECT_TRUE(QFile::link(db, env.database_file()));
             install_at(env.data_folder(), env.database_file());
             return expected{{db}, {env.data_folder()}};
         }},
        {"a folder on the way to the database is a link", false,
         [&](test_env& env, const QString& elsewhere) {
             // The data folder itself is real and gets closed; only what lies behind the link
             // inside it is left alone.
             EXPECT_TRUE(QFile::link(elsewhere, env.data_folder() + "/db"));
             install_at(env.data_folder(), env.data_folder() + "/db/Tolvanedata.db");
             return expected{{elsewhere, open_up(elsewhere + "/Tolvanedata.db", 0664)}, {env.data_folder()}};
         }},
        {"the database lies outside the data folder", false,
         [&](test_env& env, const QString& elsewhere) {
             const QString db = open_up(elsewhere + "/shared.db", 0660);
             install_at(env.data_folder(), db);
             return expected{{db}, {env.data_folder()}};
         }},
        {"the config folder is a link", false,
         [&](test_env& env, const QString& elsewhere) {
             // The registry file goes with the folder. The link must stand before install_at runs,
             // so that the new registry entry is written through it into the outside folder.
             QDir(env.config_folder()).removeRecursively();
             EXPECT_TRUE(QFile::link(elsewhere, env.config_folder()));
             install_at(env.data_folder(), env.database_file());
             return expected{{elsewhere, open_up(elsewhere + "/tolvane.ini", 0644),
                              open_up(elsewhere + "/registry.ini", 0644)},
                             {env.data_folder(), open_up(env.database_file(), 0644)}};
         }},
        {"the ODBC ini is a link", false,
         [&](test_env& env, const QString& elsewhere) {
             // The entry has to be written before the ini is moved, because the rename carries it
             // along.
             install_at(env.data_folder(), env.database_file());
             const QString ini = elsewhere + "/odbc.ini";
             EXPECT_TRUE(QFile::rename(installation::odbc_ini_file(), ini));
             EXPECT_TRUE(QFile::link(ini, installation::odbc_ini_file()));
             return expected{{open_up(ini, 0644)}, {env.data_folder()}};
         }},
        {"the folder holding the ODBC ini is a link, as a home may be", false,
         [&](test_env& env, const QString& elsewhere) {
             install_at(env.data_folder(), env.database_file());
             EXPECT_TRUE(QFile::rename(installation::odbc_ini_file(), elsewhere + "/odbc.ini"));
             EXPECT_TRUE(QFile::link(elsewhere, env.root() + "/home"));
             // Here the ini is a real file and only the folder leading to it is a link. The file
             // is made private all the same, while the folder behind the link stays as it was.
             qputenv("ODBCINI", (env.root() + "/home/odbc.ini").toUtf8());
             return expected{{elsewhere}, {open_up(elsewhere + "/odbc.ini", 0644)}};
         }},
        {"another user owns the data folder and the database", true,
         [&](test_env& env, const QString&) {
             install_at(env.data_folder(), env.database_file());
             for (const QString& f : {env.data_folder(), env.database_file()})
                 EXPECT_EQ(::chown(QFile::encodeName(f).constData(), 65534, 65534), 0);
             // The registry file still belongs to the running user, so it is closed even though
             // the data folder and the database are not.
             return expected{{env.data_folder(), open_up(env.database_file(), 0644)},
                             {open_up(registry_file(), 0644)}};
         }},
    };
    for (const link_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_root && ::geteuid() != 0)
            continue;
        test_env env;
        const QString elsewhere = env.root() + "/elsewhere";
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        open_up(elsewhere, 0775);
        open_up(env.data_folder(), 0755);
        const expected e = c.arrange(env, elsewhere);
        // The rights are noted after the case is arranged, since the arranging itself changes
        // them.
        QHash<QString, QString> before;
        for (const QString& f : e.kept)
            before[f] = mode_of(f);

        installation::keep_private();
        for (const QString& f : e.kept)
            EXPECT_EQ(mode_of(f), before[f]) << f.toStdString();
        // The last two octal digits are those of group and other: "600" passes, "644" does not,
        // and neither does "missing".
        for (const QString& f : e.made_private)
            EXPECT_EQ(mode_of(f).right(2), "00") << f.toStdString();
    }
}

TEST(Installation, AnUnreachableDatabaseIsReportedAsAFailure) {
    test_env env;
    // The folder of this database does not exist, so no file can be made there and the connection
    // fails.
    write_file(installation::odbc_ini_file(),
          "[Tolvanedata]\nDriver=SQLite3\nDatabase=/nonexistent/folder/x.db\n");
    auto out = prepare(QString(), env.data_folder());
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.message.contains("Tolvanedata")) << out.message.toStdString();
    // No password is announced, because no database holds it.
    EXPECT_TRUE(out.new_password.isEmpty());
}

}  // namespace
