#pragma once
// The embedded default installation: a data folder, the per-user ODBC data source "Tolvanedata" on the
// SQLite 3 driver with its database file in that folder, and the data folder in the registry store.
#include <QString>

namespace installation {

inline constexpr auto dsn_name = "Tolvanedata";
inline const QString syspath_key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\QelSoft\\Broadcast");

// The user's ODBC ini: $ODBCINI, else ~/.odbc.ini.
QString odbc_ini_file();

struct outcome {
    bool ok = false;
    QString message;  // what went wrong, for the person running the set-up
};

// Creates what is missing and leaves what exists alone: the data folder (filled from `source` without
// replacing any file), the data source, "SYSPath".
outcome prepare(const QString& source, const QString& data_folder);

}  // namespace installation
