/*
 * Gives a test its own folders, data source, clock and message box answers by changing state the
 * whole process shares, and undoes that when the object goes. test_env builds a temporary tree,
 * points the environment at it and then names the data folder; connect and run_script work on a
 * database through a transaction. The recorder and the clock install themselves and clear in the
 * same way.
 */
#include "platform/testkit/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdlib>

#include "platform/runtime/modal.h"
#include "platform/runtime/private_files.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"

namespace {
// A variable the constructor redirects must be listed here, or its change outlives the test.
const char* const private_vars[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "ODBCINI"};
}

// Call before the QApplication is made, since Qt picks its platform plugin then. A variable set to
// an empty string counts as not chosen.
void use_headless_defaults() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TOLVANE_AUDIO_OUTPUT"))
        qputenv("TOLVANE_AUDIO_OUTPUT", "null");
}

test_env::test_env() {
    for (const char* v : private_vars)
        saved_env_.emplace_back(v, qgetenv(v));
    QDir(root()).mkpath(QStringLiteral("config"));
    QDir(root()).mkpath(QStringLiteral("share/Tolvane"));
    QDir(root()).mkpath(QStringLiteral("run"));
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(root() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (root() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root() + QStringLiteral("/share")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root() + QStringLiteral("/run")).toUtf8());
    const QString odbcini = root() + QStringLiteral("/odbc.ini");
    QFile f(odbcini);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nTimeout=60\nNoCreat=1\n")
                    .arg(dsn(), database_file())
                    .toUtf8());
        f.close();
    }
    qputenv("ODBCINI", odbcini.toUtf8());
    // As the set-up makes the data source (installation::busy_timeout_ms): the driver is told never to
    // create a missing database file.
    create_private_file(database_file());
    runtime_paths::set_data_folder(data_folder());
}

test_env::~test_env() {
    // The connection closes while the database file still exists: dir_ removes the tree only after
    // this body has ended.
    sqlca().disconnect();
    runtime_clock::clear_fixed();
    set_modal_hook({});
    runtime_paths::set_data_folder(QString());
    // qgetenv gave a null array for an unset variable and an empty one for a variable set to
    // nothing, so the two are told apart here.
    for (const auto& [name, value] : saved_env_) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

QString test_env::root() const {
    return dir_.path();
}
QString test_env::data_folder() const {
    return root() + QStringLiteral("/share/Tolvane");
}
QString test_env::config_folder() const {
    return root() + QStringLiteral("/config/Tolvane");
}
QString test_env::database_file() const {
    return data_folder() + QStringLiteral("/Tolvanedata.db");
}

bool test_env::connect(transaction& t) {
    t.dsn = dsn();
    t.logid = QStringLiteral("Admin");
    t.logpass.clear();
    return t.connect();
}

bool test_env::connect() {
    return connect(sqlca());
}

// Each ';' cuts, inside quotes too, so a literal must not hold one. "a; b;" gives "a", "b" and an
// empty tail that is skipped.
bool test_env::run_script(transaction& t, const QString& script) {
    for (const QString& part : script.split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        if (statement.isEmpty())
            continue;
        if (!t.execute(statement)) {
            t.rollback_keeping_error();
            return false;
        }
    }
    return t.commit();
}

// The responder keeps this object's address. With answers {2, 3} and default_answer 1, four boxes
// get 2, 3, 1, 1.
message_box_recorder::message_box_recorder() {
    set_message_box_responder([this](const message_box_call& call) {
        calls.push_back(call);
        if (answers.empty())
            return default_answer;
        const int a = answers.front();
        answers.pop_front();
        return a;
    });
}

message_box_recorder::~message_box_recorder() {
    set_message_box_responder({});
}

fixed_clock::fixed_clock(const QDateTime& moment) {
    runtime_clock::set_fixed(moment);
}
fixed_clock::~fixed_clock() {
    runtime_clock::clear_fixed();
}
void fixed_clock::set(const QDateTime& moment) {
    runtime_clock::set_fixed(moment);
}
void fixed_clock::advance(qint64 seconds) {
    runtime_clock::advance(seconds);
}

double resident_mb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line "VmRSS: 20480 kB" is cut to "20480" and gives 20.0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The ASSERT macros only return from this function, so a caller that depends on the file has to
// check for the failure itself.
void write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}
