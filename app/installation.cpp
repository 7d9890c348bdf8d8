#include "app/installation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/runtime/ini_file.h"
#include "platform/runtime/registry_store.h"

namespace {

bool copy_missing(const QString& source, const QString& target, QString& error) {
    if (source.isEmpty() || !QFileInfo(source).isDir()) return true;
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = QDir(source).relativeFilePath(from);
        const QString to = target + QLatin1Char('/') + rel;
        if (QFileInfo::exists(to)) continue;
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to)) {
            error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
            return false;
        }
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    }
    return true;
}

}  // namespace

namespace installation {

QString odbc_ini_file() {
    const QString env = qEnvironmentVariable("ODBCINI");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : env;
}

outcome prepare(const QString& source, const QString& data_folder) {
    outcome out;
    if (!QDir().mkpath(data_folder)) {
        out.message = QStringLiteral("cannot create the data folder %1").arg(data_folder);
        return out;
    }
    if (!copy_missing(source, data_folder, out.message)) return out;

    const QString ini = odbc_ini_file();
    const QString dsn = QString::fromLatin1(dsn_name);
    if (profilestring(ini, dsn, QStringLiteral("Driver"), QString()).isEmpty()) {
        const QString db = data_folder + QStringLiteral("/Tolvanedata.db");
        if (setprofilestring(ini, dsn, QStringLiteral("Driver"), QStringLiteral("SQLite3")) != 1 ||
            setprofilestring(ini, dsn, QStringLiteral("Database"), db) != 1 ||
            setprofilestring(ini, dsn, QStringLiteral("Timeout"), QStringLiteral("2000")) != 1) {
            out.message = QStringLiteral("cannot write the data source to %1").arg(ini);
            return out;
        }
    }
    QString existing;
    if (registryget(syspath_key, QStringLiteral("SYSPath"), existing) != 1 &&
        registryset(syspath_key, QStringLiteral("SYSPath"), data_folder) != 1) {
        out.message = QStringLiteral("cannot write SYSPath to %1").arg(registry_file());
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace installation
