// The same schema and seed rows on PostgreSQL through psqlODBC, on a private server that listens on the
// loopback address only and lives in a temporary folder for the length of the test.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "app/installation.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "app/tests/column_check.h"
#include "platform/runtime/ini_file.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

// The newest installed server's programs, or empty.
QString server_bin() {
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

quint16 free_port() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

class private_postgres {
  public:
    // The server refuses to run as root, so a root test runs it as "nobody".
    bool start(const QString& bin, QString& error) {
        bin_ = bin;
        if (!dir_.isValid())
            return fail(error, QStringLiteral("no temporary folder"));
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("nobody");
            if (!pw || chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
                return fail(error, QStringLiteral("cannot hand the server folder to nobody"));
            as_nobody_ = true;
        }
        port_ = free_port();
        if (port_ == 0)
            return fail(error, QStringLiteral("no free loopback port"));
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), cluster(), QStringLiteral("-U"), QStringLiteral("Admin"),
                  QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
                 error))
            return false;
        const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off")
                                    .arg(port_)
                                    .arg(dir_.path());
        if (!run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), cluster(), QStringLiteral("-l"),
                  dir_.path() + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"),
                  QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")},
                 error))
            return false;
        started_ = true;
        return true;
    }

    ~private_postgres() {
        QString ignored;
        if (started_)
            run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), cluster(), QStringLiteral("-m"), QStringLiteral("immediate"),
                 QStringLiteral("-w"), QStringLiteral("stop")},
                ignored);
    }

    quint16 port() const { return port_; }

  private:
    QString cluster() const { return dir_.path() + QStringLiteral("/cluster"); }

    static bool fail(QString& error, const QString& text) {
        error = text;
        return false;
    }

    bool run(const QString& tool, const QStringList& args, QString& error) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = bin_ + QLatin1Char('/') + tool;
        if (as_nobody_)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                                           QStringLiteral("--"), program} +
                                                   args);
        else
            p.start(program, args);
        if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            error = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }

    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/tolvane-pg-XXXXXX")};
    QString bin_;
    quint16 port_ = 0;
    bool as_nobody_ = false;
    bool started_ = false;
};

TEST(PostgreSQL, SchemaAndSeedRowsLoadThroughPsqlodbc) {
    const QString bin = server_bin();
    if (bin.isEmpty())
        GTEST_SKIP()
            << "PostgreSQL server programs (initdb, pg_ctl under /usr/lib/postgresql/<version>/bin) are not "
               "installed; scripts/test installs them";
    test_env env;
    private_postgres server;
    QString error;
    ASSERT_TRUE(server.start(bin, error)) << error.toStdString();

    // A data source of its own: the driver manager remembers a name's driver for a while.
    const QString dsn = QStringLiteral("TolvanePostgres");
    const QString ini = installation::odbc_ini_file();
    ASSERT_EQ(setprofilestring(ini, dsn, "Driver", "PostgreSQL Unicode"), 1);
    ASSERT_EQ(setprofilestring(ini, dsn, "Servername", "127.0.0.1"), 1);
    ASSERT_EQ(setprofilestring(ini, dsn, "Port", QString::number(server.port())), 1);
    ASSERT_EQ(setprofilestring(ini, dsn, "Database", "postgres"), 1);

    transaction t;
    t.dsn = dsn;
    t.logid = QStringLiteral("Admin");
    ASSERT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
    ASSERT_FALSE(schema::is_installed(t));
    ASSERT_TRUE(schema::install(t, password_form::hash("first", password_form::fastest())))
        << t.sqlerrtext.toStdString();
    expect_seed_rows(t);
    expect_second_install_changes_nothing(t);
    expect_every_column_round_trips(t);
    expect_assigned_keys_and_unique_users(t);
    t.disconnect();
}

}  // namespace
