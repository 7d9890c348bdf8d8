#pragma once
// A PostgreSQL server of the test's own: a cluster in a temporary folder, listening on a free loopback
// port only, reached through psqlODBC under a data source of its own, stopped when the object goes.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class transaction;

class private_postgres {
  public:
    // The newest installed server's programs, or empty when none is installed.
    static QString server_bin();

    ~private_postgres();
    // The server refuses to run as root, so a root test runs it as "nobody".
    bool start(const QString& bin, QString& error);
    // Stops the server at once, as a crash or an outage would, and starts it again on the same port.
    bool stop(QString& error);
    bool restart(QString& error);
    // Connects `t` as the cluster's owner through the data source `dsn` written into the ODBC ini.
    bool connect(transaction& t, const QString& dsn);

  private:
    bool run(const QString& tool, const QStringList& args, QString& error);
    QString cluster() const;
    bool launch(QString& error);

    QTemporaryDir dir_;
    QString bin_;
    quint16 port_ = 0;
    bool as_nobody_ = false;
    bool started_ = false;
};

// Moves a connected transaction (the program's sqlca, which the windows use) to the server for its
// lifetime; afterwards the transaction is disconnected and has its own data source and login back.
class moved_to_server {
  public:
    moved_to_server(private_postgres& server, transaction& t, const QString& dsn);
    ~moved_to_server();
    moved_to_server(const moved_to_server&) = delete;
    moved_to_server& operator=(const moved_to_server&) = delete;
    // Whether the transaction is connected to the server.
    bool ok() const { return ok_; }

  private:
    transaction& t_;
    QString dsn_, logid_, logpass_;
    bool ok_ = false;
};

// In a test body: starts `server`, or skips the test where no server programs are installed.
#define START_PRIVATE_POSTGRES(server)                                                                  \
    if (const QString postgres_bin = private_postgres::server_bin(); postgres_bin.isEmpty())          \
        GTEST_SKIP() << "PostgreSQL server programs are not installed; scripts/setup installs them"; \
    else if (QString postgres_error; !(server).start(postgres_bin, postgres_error))                    \
    FAIL() << postgres_error.toStdString()
