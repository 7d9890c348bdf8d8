#include "app/installation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "app/schema.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/private_files.h"
#include "platform/runtime/registry_store.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/settings.h"
#include "platform/sql/odbc_drivers.h"
#include "platform/sql/transaction.h"

namespace {

bool copy_missing(const QString& given, const QString& target, QString& error) {
    if (given.isEmpty() || !QFileInfo(given).isDir())
        return true;
    // Relative names of the files are taken against the folder itself, wherever the caller stands.
    const QString source = QFileInfo(given).absoluteFilePath();
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = QDir(source).relativeFilePath(from);
        const QString to = target + QLatin1Char('/') + rel;
        if (QFileInfo::exists(to))
            continue;
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to)) {
            error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
            return false;
        }
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    }
    return true;
}

bool make_subfolders(const QString& data_folder, QString& error) {
    for (const char* name : installation::data_subfolders) {
        const QString folder = data_folder + QLatin1Char('/') + QString::fromUtf8(name);
        if (!QDir().mkpath(folder)) {
            error = QStringLiteral("cannot create the folder %1").arg(folder);
            return false;
        }
    }
    return true;
}

// A locked database costs the program a tick, never a long wait in the driver (the busy time-out, in
// ms); a missing database file is reported, never made anew by the driver. An installation that still
// has the old time-out of 2 s gets the short one; any other value is the deployment's own choice.
bool sqlite_unattended(const QString& ini, const QString& dsn, QString& error) {
    const QString timeout = profilestring(ini, dsn, QStringLiteral("Timeout"), QString());
    const bool ok = (!(timeout.isEmpty() || timeout == QLatin1String("2000")) ||
                     setprofilestring(ini, dsn, QStringLiteral("Timeout"),
                                      QString::number(installation::busy_timeout_ms)) == 1) &&
                    (!profilestring(ini, dsn, QStringLiteral("NoCreat"), QString()).isEmpty() ||
                     setprofilestring(ini, dsn, QStringLiteral("NoCreat"), QStringLiteral("1")) == 1);
    if (!ok)
        error = QStringLiteral("cannot write the data source to %1").arg(ini);
    return ok;
}

// A connection through a driver the manager can't find fails with its own English text alone.
bool driver_known(const QString& driver, QString& error) {
    if (odbc_drivers::known(driver))
        return true;
    error = QStringLiteral(
                "找不到 ODBC 驱动程序“%1”：驱动程序管理器在 %2 中查找它，但其中没有登记这个驱动程序"
                "（系统的清单所在的文件夹可由环境变量 ODBCSYSINI 指定）。")
                .arg(driver, odbc_drivers::lists().join(QStringLiteral(" 和 ")));
    if (driver == QLatin1String("SQLite3"))
        error += QStringLiteral(
            "请安装 SQLite 3 的 ODBC 驱动程序（Debian 软件包 libsqliteodbc），"
            "或在上述清单中登记它，然后再运行。");
    return false;
}

// `made` is the database file this run created, empty when the data source was there already.
bool write_dsn(const QString& data_folder, QString& made, QString& error) {
    const QString ini = installation::odbc_ini_file();
    const QString dsn = QString::fromLatin1(installation::dsn_name);
    const QString driver = profilestring(ini, dsn, QStringLiteral("Driver"), QString());
    if (!driver.isEmpty())
        return driver_known(driver, error) &&
               (driver != QLatin1String("SQLite3") || sqlite_unattended(ini, dsn, error));
    if (!driver_known(QStringLiteral("SQLite3"), error))
        return false;
    const QString db = data_folder + QStringLiteral("/Tolvanedata.db");
    if (!QFileInfo::exists(db))
        made = db;
    // The driver would make the database file open to every local user; it holds the password hashes.
    if (!create_private_file(db)) {
        error = QStringLiteral("cannot create the database file %1").arg(db);
        return false;
    }
    if (setprofilestring(ini, dsn, QStringLiteral("Driver"), QStringLiteral("SQLite3")) != 1 ||
        setprofilestring(ini, dsn, QStringLiteral("Database"), db) != 1) {
        error = QStringLiteral("cannot write the data source to %1").arg(ini);
        return false;
    }
    return sqlite_unattended(ini, dsn, error);
}

bool write_syspath(const QString& data_folder, QString& error) {
    QString existing;
    if (registryget(installation::syspath_key, QStringLiteral("SYSPath"), existing) == 1)
        return true;
    if (registryset(installation::syspath_key, QStringLiteral("SYSPath"), data_folder) == 1)
        return true;
    error = QStringLiteral("cannot write SYSPath to %1").arg(registry_file());
    return false;
}

// The initial password setting, made when missing; `made` tells whether this run made it.
QString initial_password(bool& made, QString& error) {
    made = false;
    QString password = settings::get(installation::initial_password_key);
    if (!password.isEmpty())
        return password;
    password = password_form::generate();
    if (password.isEmpty() || !settings::set(installation::initial_password_key, password)) {
        error = QStringLiteral("cannot store the initial password in %1").arg(settings::file());
        return QString();
    }
    made = true;
    return password;
}

// A database file this run made that is still empty would be taken for an installed database with no
// tables; it goes, with the data source pointing at it, so that the next run starts afresh.
void forget_empty_database(const QString& made) {
    if (made.isEmpty() || QFileInfo(made).size() != 0 || !QFile::remove(made))
        return;
    const QString ini = installation::odbc_ini_file();
    const QString dsn = QString::fromLatin1(installation::dsn_name);
    for (const char* key : {"Driver", "Database", "Timeout", "NoCreat"})
        removeprofilestring(ini, dsn, QString::fromLatin1(key));
}

// Tables and first rows for a database that has none; `seeded` tells whether this run wrote them.
bool install_database(const QString& password, const password_form::limits& cost, bool& seeded,
                      QString& error) {
    seeded = false;
    transaction t;
    installation::set_login(t);
    if (!t.connect()) {
        error = QStringLiteral("cannot connect to the data source %1: %2")
                    .arg(QString::fromLatin1(installation::dsn_name), t.sqlerrtext);
        return false;
    }
    if (schema::is_installed(t))
        return true;
    const QString stored = password_form::hash(password, cost);
    if (!schema::install(t, stored)) {
        error = QStringLiteral("cannot create the database tables: %1").arg(t.sqlerrtext);
        return false;
    }
    seeded = true;
    return true;
}

// Takes group and other users' rights from what `fd` is open on, when the running user owns it.
void take_others_rights(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) == 0)
        return;
    ::fchmod(fd, st.st_mode & 07700);
}

// Installations made before their files were created private kept them open to every local user.
// `path` is the folder `root` or a folder or plain file inside it. No link is followed on the way from
// `root` down, nor `root` itself when it is the program's own: what a link leads to is another's,
// shared on purpose perhaps. A link has no rights of its own to take.
enum class root_kind { own, any };
void take_others_rights(const QString& root, const QString& path, root_kind kind = root_kind::own) {
    if (root.isEmpty() || path.isEmpty())
        return;
    const QString top = QDir::cleanPath(root);
    const QString target = QDir::cleanPath(path);
    QStringList steps;
    if (target != top) {
        if (!target.startsWith(top + QLatin1Char('/')))
            return;
        steps = target.mid(top.size() + 1).split(QLatin1Char('/'));
    }
    int fd = ::open(QFile::encodeName(top).constData(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC | (kind == root_kind::own ? O_NOFOLLOW : 0));
    for (qsizetype i = 0; fd >= 0 && i < steps.size(); ++i) {
        const QByteArray name = QFile::encodeName(steps[i]);
        const bool last = i == steps.size() - 1;
        struct stat st {};
        // Only a plain file is opened: opening a device or a pipe may do something.
        const bool fits = ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                          (S_ISDIR(st.st_mode) || (last && S_ISREG(st.st_mode)));
        const int next = fits ? ::openat(fd, name.constData(),
                                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                             (last ? 0 : O_DIRECTORY))
                              : -1;
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return;
    take_others_rights(fd);
    ::close(fd);
}

}  // namespace

namespace installation {

void keep_private() {
    const QString ini = QFileInfo(odbc_ini_file()).absoluteFilePath();
    QString syspath;
    if (registryget(syspath_key, QStringLiteral("SYSPath"), syspath) == 1) {
        take_others_rights(syspath, syspath);
        const QString dsn = QString::fromLatin1(dsn_name);
        if (profilestring(ini, dsn, QStringLiteral("Driver"), QString()) == QLatin1String("SQLite3"))
            take_others_rights(syspath, profilestring(ini, dsn, QStringLiteral("Database"), QString()));
    }
    // The ODBC ini lies in the user's home, which may well be a link itself.
    take_others_rights(QFileInfo(ini).absolutePath(), ini, root_kind::any);
    const QString config = runtime_paths::config_folder();
    for (const QString& own : {config, registry_file(), settings::file()})
        take_others_rights(config, own);
}

QString odbc_ini_file() {
    const QString env = qEnvironmentVariable("ODBCINI");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : env;
}

void set_login(transaction& t) {
    t.dsn = QString::fromLatin1(dsn_name);
    t.logid = QString::fromLatin1(database_user);
    t.logpass = settings::get(database_password_key);
}

outcome prepare(const QString& source, const QString& data_folder, const password_form::limits& cost) {
    outcome out;
    if (!mkpath_private(data_folder)) {
        out.message = QStringLiteral("cannot create the data folder %1").arg(data_folder);
        return out;
    }
    if (!copy_missing(source, data_folder, out.message) || !make_subfolders(data_folder, out.message))
        return out;
    QString made_database;
    bool made = false;
    bool seeded = false;
    QString password;
    if (!write_dsn(data_folder, made_database, out.message) || !write_syspath(data_folder, out.message) ||
        (password = initial_password(made, out.message)).isEmpty() ||
        !install_database(password, cost, seeded, out.message)) {
        forget_empty_database(made_database);
        return out;
    }
    keep_private();
    if (made || seeded)
        out.new_password = password;
    out.ok = true;
    return out;
}

}  // namespace installation
