/*
 * Finds the row a typed password belongs to and replaces passwords by autoid, so that rows sharing
 * a user id are not changed together. verified() supplies the row whose autoid the writers need;
 * write_password() leaves the transaction open, while rehash_when_needed() and store_password()
 * end it.
 */
#include "mainwindow/shell/user_rows.h"

#include <vector>

#include "app/password_form.h"
#include "platform/sql/transaction.h"

namespace user_rows {

bool write_password(qint32 autoid, const QString& password) {
    const QString stored = password_form::hash(password);
    // An empty result is taken as a failed hash, and the row is left alone.
    if (stored.isEmpty())
        return false;
    return sqlca().execute(QStringLiteral("update bc_t_user set userpassword = ? where autoid = ?"),
                           {stored, autoid}) &&
           sqlca().sqlnrows == 1;
}

std::optional<row> verified(const QString& userid, const QString& password) {
    // Rows are collected and the cursor closed before any password is verified.
    std::vector<row> rows;
    sql_cursor users(sqlca());
    if (!users.open(QStringLiteral("select autoid, username, userpassword from bc_t_user where userid = ?"),
                    {userid}))
        return std::nullopt;
    row r;
    nstring stored;
    int fetched = 0;
    while ((fetched = users.fetch({r.autoid, r.username, stored})) == 0) {
        // A row without a stored password never matches: not even an empty one.
        if (!stored)
            continue;
        r.userpassword = *stored;
        rows.push_back(r);
    }
    users.close();
    // 100 marks the end of the rows. Any other code is a failed read, and a partial list could
    // hide a second match.
    if (fetched != 100)
        return std::nullopt;
    std::optional<row> match;
    for (const row& candidate : rows) {
        if (!password_form::verify(candidate.userpassword, password))
            continue;
        if (match)
            return std::nullopt;
        match = candidate;
    }
    return match;
}

void rehash_when_needed(const row& user, const QString& password) {
    if (!password_form::needs_rehash(user.userpassword))
        return;
    if (write_password(user.autoid, password))
        sqlca().commit();
    else
        sqlca().rollback();
}

bool store_password(qint32 autoid, const QString& password) {
    // A failed commit also ends in the rollback below.
    if (write_password(autoid, password) && sqlca().commit())
        return true;
    sqlca().rollback();
    return false;
}

}  // namespace user_rows
