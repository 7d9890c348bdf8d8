/*
 * Sets up a throwaway PostgreSQL cluster with the installed server tools and points a transaction
 * at it through an ODBC data source. `start` settles the account and port, creates the cluster and
 * launches it; `stop` and `restart` then switch that same cluster off and on, with started_
 * telling which applies. The tools are started through `run`, which changes the account when
 * as_nobody_ is set.
 */
#include "platform/testkit/private_postgres.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <algorithm>

#include "platform/runtime/ini_file.h"
#include "platform/sql/transaction.h"

namespace {

// Port 0 lets the system choose; the probe closes on return, which frees the port for the server.
// 0 means none was found.
quint16 free_port() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

}  // namespace

QString private_postgres::server_bin() {
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, since as text "9" would come before "16"; a folder name that is no
    // number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        // A version folder lacking either tool is passed over for the next older one.
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

// Runs before the members are destroyed, so the cluster folder still exists while pg_ctl stops the
// server.
private_postgres::~private_postgres() {
    QString ignored;
    stop(ignored);
}

// On failure started_ stays true, so a later call or the destructor tries again. Stopping a server
// that isn't running succeeds.
bool private_postgres::stop(QString& error) {
    if (!started_)
        return true;
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), cluster(), QStringLiteral("-m"), QStringLiteral("immediate"),
              QStringLiteral("-w"), QStringLiteral("stop")},
             error))
        return false;
    started_ = false;
    return true;
}

bool private_postgres::restart(QString& error) {
    return started_ || launch(error);
}

QString private_postgres::cluster() const {
    return dir_.path() + QStringLiteral("/cluster");
}

bool private_postgres::start(const QString& bin, QString& error) {
    bin_ = bin;
    if (!dir_.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    // The temporary folder is open to its owner only, so the account that runs the server must own
    // it to create the cluster, log and socket there.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("nobody");
        if (!pw || chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            error = QStringLiteral("cannot hand the server folder to nobody");
            return false;
        }
        as_nobody_ = true;
    }
    // Chosen once and kept in port_, so a data source written earlier still fits after a restart.
    port_ = free_port();
    if (port_ == 0) {
        error = QStringLiteral("no free loopback port");
        return false;
    }
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), cluster(), QStringLiteral("-U"), QStringLiteral("Admin"),
              QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
             error))
        return false;
    return launch(error);
}

bool private_postgres::launch(QString& error) {
    // The Unix socket goes into the temporary folder, as the default place may not be writable for
    // this account. The data is thrown away, so waiting for the disk is turned off.
    const QString options =
        QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off").arg(port_).arg(dir_.path());
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), cluster(), QStringLiteral("-l"),
              dir_.path() + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"),
              QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")},
             error))
        return false;
    started_ = true;
    return true;
}

bool private_postgres::connect(transaction& t, const QString& dsn) {
    // test_env points ODBCINI at its own file.
    const QString ini = qEnvironmentVariable("ODBCINI");
    // The entries must be in the ini before t.connect(), which looks the data source up by name.
    setprofilestring(ini, dsn, QStringLiteral("Driver"), QStringLiteral("PostgreSQL Unicode"));
    setprofilestring(ini, dsn, QStringLiteral("Servername"), QStringLiteral("127.0.0.1"));
    setprofilestring(ini, dsn, QStringLiteral("Port"), QString::number(port_));
    setprofilestring(ini, dsn, QStringLiteral("Database"), QStringLiteral("postgres"));
    t.dsn = dsn;
    t.logid = QStringLiteral("Admin");
    return t.connect();
}

bool private_postgres::run(const QString& tool, const QStringList& args, QString& error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = bin_ + QLatin1Char('/') + tool;
    if (as_nobody_)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} +
                    args);
    else
        p.start(program, args);
    // The 90 s exceed the 60 s pg_ctl waits for a start, so its own message arrives before this
    // limit. A program that could not be started fails here too.
    if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

moved_to_server::moved_to_server(private_postgres& server, transaction& t, const QString& dsn)
    : t_(t), dsn_(t.dsn), logid_(t.logid), logpass_(t.logpass) {
    // The login was saved by the initializers above, before server.connect overwrites dsn and
    // logid; disconnecting rolls back a transaction still open on the old connection.
    t_.disconnect();
    ok_ = server.connect(t_, dsn);
}

moved_to_server::~moved_to_server() {
    t_.disconnect();
    t_.dsn = dsn_;
    t_.logid = logid_;
    t_.logpass = logpass_;
}
