#pragma once
// The database's twelve tables and the rows a new installation brings. The same statements run on the
// embedded SQLite database and on PostgreSQL; both functions only add what is missing, so running them
// on an installed database changes nothing.
#include <QString>
#include <QStringList>

class transaction;

namespace schema {

// The version text of parameter row 1 that this program's schema answers to.
inline constexpr auto version = "5.0";

QStringList table_names();

// True when the database already holds the parameter table.
bool is_installed(transaction& t);

// Creates the missing tables. Runs in t's transaction; the caller commits. On false t says why.
bool create(transaction& t);

// Inserts the seed rows that are missing and never changes a row that exists. `admin_password` is
// Admin's initial password in the stored password form; anything else is refused. The caller commits.
bool seed(transaction& t, const QString& admin_password);

// create + seed + commit; on failure a rollback, and t keeps the failing statement's error.
bool install(transaction& t, const QString& admin_password);

}  // namespace schema
