#pragma once
// The stored password form of bc_t_user.userpassword: libsodium's encoded Argon2id string, which holds
// the salt and the cost parameters beside the hash. Passwords enter it without leading and trailing blanks.
#include <QString>
#include <cstddef>

namespace password_form {

struct limits {
    unsigned long long ops;
    std::size_t mem;
};
// What every stored password uses.
limits interactive();
// The cheapest cost the function allows: for tests that hash many passwords.
limits fastest();

// The stored form of `password`; empty when hashing fails (out of memory).
QString hash(const QString& password, const limits& cost = interactive());

// True when the value is a hash in the stored form rather than a password as typed.
bool is_stored_form(const QString& stored);

// Checks a typed password against a stored value. Besides the stored form, one older form verifies: a
// row from before it holds the password as typed, at most 50 characters, not beginning with "$"; the
// caller replaces it by the stored form at once. Nothing else ever verifies: an empty value or one of
// white space alone, a cut-off hash, a hash of another function, a hex digest of 32, 40, 56, 64, 96 or
// 128 digits.
bool verify(const QString& stored, const QString& password);

// True when the value should be replaced by a fresh hash: an older row's password as typed, or a hash
// made with other costs.
bool needs_rehash(const QString& stored, const limits& cost = interactive());

// A random password that is easy to read out and type: no characters that look alike.
QString generate(int length = 12);

}  // namespace password_form
