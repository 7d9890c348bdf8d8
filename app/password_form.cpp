#include "app/password_form.h"

#include <sodium.h>

#include <QByteArray>

#include <algorithm>
#include <iterator>

namespace {

bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray without_blanks(const QString& password) {
    qsizetype begin = 0;
    qsizetype end = password.size();
    while (begin < end && password[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && password[end - 1] == QLatin1Char(' '))
        --end;
    return password.mid(begin, end - begin).toUtf8();
}

bool has_prefix(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

// The width of the password column in databases from before the stored form.
constexpr qsizetype older_column_width = 50;

// Lengths of the hex digests of MD5 (and NTLM), SHA-1, SHA-224, SHA-256, SHA-384 and SHA-512.
bool is_hex_digest(const QString& value) {
    static constexpr qsizetype lengths[] = {32, 40, 56, 64, 96, 128};
    if (std::find(std::begin(lengths), std::end(lengths), value.size()) == std::end(lengths))
        return false;
    return std::all_of(value.begin(), value.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
}

// An older row's password as typed. Never a value beginning with "$" (every encoded hash, cut off or of
// another function), a bare hex digest (a leaked hash would open the account typed as itself), nor one
// of white space alone.
bool is_typed_form(const QByteArray& typed) {
    const QString text = QString::fromUtf8(typed);
    return !text.trimmed().isEmpty() && !text.startsWith(QLatin1Char('$')) &&
           text.size() <= older_column_width && !is_hex_digest(text);
}

}  // namespace

namespace password_form {

limits interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

limits fastest() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

QString hash(const QString& password, const limits& cost) {
    if (!ready())
        return QString();
    const QByteArray plain = without_blanks(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, plain.constData(), static_cast<unsigned long long>(plain.size()), cost.ops,
                              cost.mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool is_stored_form(const QString& stored) {
    return has_prefix(stored) && stored.size() < static_cast<qsizetype>(crypto_pwhash_STRBYTES);
}

bool verify(const QString& stored, const QString& password) {
    if (!ready())
        return false;
    const QByteArray plain = without_blanks(password);
    if (is_stored_form(stored)) {
        const QByteArray encoded = stored.toLatin1();
        return crypto_pwhash_str_verify(encoded.constData(), plain.constData(),
                                        static_cast<unsigned long long>(plain.size())) == 0;
    }
    const QByteArray typed = without_blanks(stored);
    return is_typed_form(typed) && typed.size() == plain.size() &&
           sodium_memcmp(typed.constData(), plain.constData(), plain.size()) == 0;
}

bool needs_rehash(const QString& stored, const limits& cost) {
    if (!is_stored_form(stored) || !ready())
        return true;
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(), cost.ops, cost.mem) != 0;
}

QString generate(int length) {
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const auto size = static_cast<uint32_t>(sizeof(alphabet) - 1);
    if (!ready())
        return QString();
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(size)]);
    return out;
}

}  // namespace password_form
