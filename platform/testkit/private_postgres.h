#pragma once
// A PostgreSQL server of the test's own: a cluster in a temporary folder, listening on a free loopback
// port only, reached through psqlODBC under a data source of its own, stopped when the object goes.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class transaction;

class private_postgres {
  public:
    // The newest installed server's programs, or empty when none is installed.
    static QString server_bin();

    ~private_postgres();
    // The server refuses to run as root, so a root test runs it as "nobody".
    bool start(const QString& bin, QString& error);
    // Connects `t` as the cluster's owner through the data source `dsn` written into the ODBC ini.
    bool connect(transaction& t, const QString& dsn);

  private:
    bool run(const QString& tool, const QStringList& args, QString& error);
    QString cluster() const;

    QTemporaryDir dir_;
    QString bin_;
    quint16 port_ = 0;
    bool as_nobody_ = false;
    bool started_ = false;
};
