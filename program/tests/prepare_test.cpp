// The set-up program against the ODBC driver manager's list of drivers: a driver it can't find is named
// with where it was looked for, and a failed set-up leaves no empty database to be taken for a real one.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include "platform/runtime/ini_file.h"
#include "platform/testkit/test_env.h"

namespace {

// Every database file under the folder.
QStringList databases(const QString& folder) {
    QStringList found;
    // The program's data lies under .local, a hidden folder. Without QDir::Hidden the walk would
    // not enter it, and the checks for a leftover database would pass without having looked there.
    QDirIterator it(folder, {QStringLiteral("*.db")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Each case gets a fresh home and a fresh folder for the system's driver list, runs the real
// program as a child process, and judges it by its exit code, its error output and the files it
// leaves. Success must leave exactly one non-empty database; failure must leave neither a database
// nor a data source entry.
TEST(prepare, a_missing_driver_is_named_with_where_it_was_looked_for_and_no_database_is_left) {
    const QByteArray real_driver = "[SQLite3]\nDriver=libsqlite3odbc.so\n";
    const struct {
        const char* what;
        QByteArray system_list;  // absent when empty
        QByteArray user_list;
        int exit_code;
        const char* says;
    } cases[] = {
        {"no list registers the driver", {}, {}, 1, "找不到 ODBC 驱动程序“SQLite3”"},
        {"a list holds other drivers",
         "[PostgreSQL Unicode]\nDriver=psqlodbcw.so\n",
         {},
         1,
         "找不到 ODBC 驱动程序“SQLite3”"},
        {"the registered library is missing",
         "[SQLite3]\nDriver=/nonexistent/libsqlite3odbc.so\n",
         {},
         1,
         "Tolvanedata"},
        {"the user's own list registers it", {}, real_driver, 0, ""},
        {"the system's list registers it", real_driver, {}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_env env;
        const QString home = env.root() + "/home";
        const QString lists = env.root() + "/odbcsys";
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_TRUE(QDir().mkpath(lists));
        // An empty list is not written at all, so the program meets a missing file there, not an
        // empty one.
        if (!c.system_list.isEmpty())
            write_file(lists + "/odbcinst.ini", c.system_list);
        if (!c.user_list.isEmpty())
            write_file(home + "/.odbcinst.ini", c.user_list);
        // The child starts from the machine's own environment. Each variable that could lead it to
        // the real home or the real driver lists has to be replaced or removed here, or the result
        // would depend on the machine.
        QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
        run.insert("HOME", home);
        run.insert("XDG_DATA_HOME", home + "/.local/share");
        run.insert("XDG_CONFIG_HOME", home + "/.config");
        run.insert("ODBCINI", home + "/.odbc.ini");
        run.insert("ODBCSYSINI", lists);
        // This variable can give the driver list another file name, and an inherited value would
        // make the manager pass over the odbcinst.ini written above.
        run.remove("ODBCINSTINI");
        QProcess p;
        p.setProcessEnvironment(run);
        p.start(QString::fromUtf8(PREPARE_PROGRAM), {"--source", env.root() + "/no-source"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.exit_code) << err.toStdString();
        // The successful cases have an empty text, which every string contains, so for them this
        // line checks nothing.
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
        const QString data = home + "/.local/share/Tolvane";
        if (c.exit_code == 0) {
            ASSERT_EQ(databases(home), QStringList{data + "/Tolvanedata.db"});
            EXPECT_GT(QFileInfo(data + "/Tolvanedata.db").size(), 0);
            continue;
        }
        EXPECT_EQ(databases(home), QStringList());
        EXPECT_EQ(profilestring(home + "/.odbc.ini", "Tolvanedata", "Database", ""), "")
            << "no data source left pointing at nothing";
        // Only the first two cases come in here. In the third the driver is registered and its
        // library is what is missing, so the places searched for a list are not expected in the
        // message.
        if (QString::fromUtf8(c.says).startsWith("找不到")) {
            // Where the manager looks: the system's list in the folder given, and the user's own.
            EXPECT_TRUE(err.contains(lists + "/odbcinst.ini")) << err.toStdString();
            EXPECT_TRUE(err.contains(home + "/.odbcinst.ini")) << err.toStdString();
        }
    }
}

}  // namespace
