#pragma once
// The rows of bc_t_user a typed password is checked against, on sqlca.
#include <QString>
#include <optional>

namespace user_rows {

struct row {
    qint32 autoid = 0;
    QString username;
    QString userpassword;
};

// The one row with this user id whose stored password the typed one verifies against; none when no
// row, or more than one, verifies, or the read fails.
std::optional<row> verified(const QString& userid, const QString& password);

// Brings a password that is still stored as typed, or hashed at other costs, into the stored form.
// Runs in its own transaction; a failure leaves the row as it was.
void rehash_when_needed(const row& user, const QString& password);

// Replaces the row's password by the stored form of `password`, without committing; false when the row
// was not changed (none with that key, or the update failed).
bool write_password(qint32 autoid, const QString& password);

// Replaces the row's password by the stored form of `password` and commits; false (after a rollback)
// when the row was not changed.
bool store_password(qint32 autoid, const QString& password);

}  // namespace user_rows
