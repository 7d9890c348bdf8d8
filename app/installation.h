#pragma once
// The embedded default installation: a data folder, the per-user ODBC data source "Tolvanedata" on the
// SQLite 3 driver with its database file in that folder, the data folder in the registry store, the
// database's tables and first rows, and the initial password.
#include <QString>

#include "app/password_form.h"

class transaction;

namespace installation {

inline constexpr auto dsn_name = "Tolvanedata";
inline constexpr auto database_user = "Admin";
// How long the SQLite driver waits for another program's lock (ms); a statement that meets a lock
// waits about twice this before it fails, and a tick must not hold the screen for 200 ms.
inline constexpr int busy_timeout_ms = 60;
inline const QString syspath_key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\QelSoft\\Broadcast");

// Deployment settings (settings::get/set).
// The password new users start with and a reset writes; Admin's first password. Made on first set-up.
inline const QString initial_password_key = QStringLiteral("InitialPassword");
// The database user's password; empty unless the deployment's engine asks for one.
inline const QString database_password_key = QStringLiteral("DatabasePassword");

// The folders of the data folder that the program and the operator fill.
inline constexpr const char* data_subfolders[] = {"Music", "提示音", "Song", "Translate", "Tools"};

// The user's ODBC ini: $ODBCINI, else ~/.odbc.ini.
QString odbc_ini_file();

// Points t at the data source with the database user and the password setting.
void set_login(transaction& t);

struct outcome {
    bool ok = false;
    QString message;  // what went wrong, for the person running the set-up
    // The initial password when this run made it or gave it to Admin: shown to that person once.
    QString new_password;
};

// Takes group and other users' rights from what the program keeps for itself: the data folder named by
// "SYSPath" (not the folders inside it), the SQLite database file of the data source when it lies in
// that folder, the ODBC ini, the registry store, the settings file and their folder. A link is never
// followed, so what one leads to keeps its rights; what another user owns is left as it is.
void keep_private();

// Creates what is missing and leaves what exists alone: the data folder (filled from `source` without
// replacing any file), the data source, "SYSPath", the initial password setting, and the tables with
// their first rows when the database holds none yet; then keep_private(). `cost` is the hashing cost of
// Admin's password.
outcome prepare(const QString& source, const QString& data_folder,
                const password_form::limits& cost = password_form::interactive());

}  // namespace installation
