#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/installation.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/registry_store.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Installation, PrepareCreatesWhatIsMissingAndKeepsWhatExists) {
    test_env env;
    const QString source = env.root() + "/source";
    const QString data = env.root() + "/fresh/Tolvane";
    write(source + "/oem.ini", "[oem]\n");
    write(source + "/Music/连续铃声.MP3", "bell");
    QFile::remove(installation::odbc_ini_file());

    auto first = installation::prepare(source, data);
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_TRUE(QFile::exists(data + "/Music/连续铃声.MP3"));
    EXPECT_EQ(profilestring(installation::odbc_ini_file(), "Tolvanedata", "Database", ""), data + "/Tolvanedata.db");
    QString syspath;
    ASSERT_EQ(registryget(installation::syspath_key, "SYSPath", syspath), 1);
    EXPECT_EQ(syspath, data);

    // The user's own edits survive a second run.
    write(data + "/oem.ini", "[oem]\n软件名=我的\n");
    ASSERT_EQ(registryset(installation::syspath_key, "SYSPath", "/elsewhere"), 1);
    ASSERT_TRUE(installation::prepare(source, data).ok);
    EXPECT_EQ(profilestring(data + "/oem.ini", "oem", "软件名", ""), "我的");
    ASSERT_EQ(registryget(installation::syspath_key, "SYSPath", syspath), 1);
    EXPECT_EQ(syspath, "/elsewhere");

    transaction t;
    t.dsn = "Tolvanedata";
    ASSERT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
    EXPECT_TRUE(t.execute("create table probe (a integer)"));
}

}  // namespace
