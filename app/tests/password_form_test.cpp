/*
 * Checks how a password becomes its stored form, is matched against a typed one and is generated.
 * Strings made by hash, mostly at the cheap fastest() cost, go back into verify and needs_rehash,
 * so the functions are tested against one another's output. Fixed strings stand for rows that hold
 * something other than such a hash. The tests share no state and need no database.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/password_form.h"

namespace {

TEST(PasswordForm, HashVerifiesTheSamePasswordWithoutItsBlanks) {
    // The blanks surround the hashed value here and lead a typed one below, so both checks pass
    // only if hash and verify trim alike.
    const QString stored = password_form::hash("  abc  ", password_form::fastest());
    ASSERT_TRUE(password_form::is_stored_form(stored)) << stored.toStdString();
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_LE(stored.size(), 128);
    EXPECT_TRUE(password_form::verify(stored, "abc"));
    EXPECT_TRUE(password_form::verify(stored, " abc"));
    EXPECT_FALSE(password_form::verify(stored, "ABC"));
    EXPECT_FALSE(password_form::verify(stored, "abcd"));
    EXPECT_FALSE(password_form::verify(stored, ""));
    // A fresh salt every time.
    EXPECT_NE(password_form::hash("abc", password_form::fastest()), stored);
    // An empty password can be hashed, and two typed blanks trim down to it. An empty stored value
    // is different: it is refused even for an empty password.
    EXPECT_TRUE(password_form::verify(password_form::hash("", password_form::fastest()), "  "));
    EXPECT_TRUE(password_form::verify(password_form::hash("口令", password_form::fastest()), "口令"));
}

TEST(PasswordForm, OnlyTheHashOrAnOlderRowsTypedPasswordVerifies) {
    // Its first 40 characters still begin like a hash but are incomplete, and must not be taken
    // for a plain password instead.
    const QString valid = password_form::hash("pw", password_form::fastest());
    struct stored_case {
        QString stored;
        QString typed;
        bool verifies;
    };
    // A stored value counts as a hash, as plain text or as neither. Plain text may have up to 50
    // characters: 50 times x matches itself, 51 times does not. Hex is refused by length, so 32 or
    // 40 digits fail while 8 or 33 pass as text.
    const stored_case cases[] = {
        // An older row's password as typed, blanks around it ignored.
        {"abc", "abc", true},
        {"abc  ", "  abc ", true},
        {"管理员", "管理员", true},
        {"abc", "ABC", false},
        {"abc", "ab", false},
        {QString(50, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", true},
        {QString(51, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false},
        // Empty or blank: never, not even with an empty password.
        {"", "", false},
        {"   ", "", false},
        {"   ", "   ", false},
        // A cut-off hash, neither as its password nor as itself.
        {valid.left(40), "pw", false},
        {valid.left(40), valid.left(40), false},
        {"$argon2", "$argon2", false},
        // Hashes of other functions.
        {"$argon2i$v=19$m=8,t=3,p=1$cYgocr84E2ybWx0WpINucQ$4QVCzQBXn1GKzbVYmilpPealMlKvw//Op2f6K1Y/y1U", "pw",
         false},
        {"$2b$12$JAgBmeqLvNUXjL4gsJppX..QKQiJdRkhRnPJsmyA9ZMpMwfdU8EiG", "pw", false},
        {"$6$0e.ZFpgOI3zfyxHJ$vuQi.NP6ColvrASXELXwTSTyBkWTQOGaIDTZm9kbvjPFGQVycEM9NgGihFCYFytqvC."
         "jrb0p9vp0NuFwyYjyL.",
         "pw", false},
        {"8fe4c11451281c094a6578e6ddbf5eed", "pw", false},
        // A hex digest, typed as itself: MD5, NTLM, SHA-1. Hex of other lengths, or near-hex, is a password.
        {"8fe4c11451281c094a6578e6ddbf5eed", "8fe4c11451281c094a6578e6ddbf5eed", false},
        {"  32ED87BDB5FDC5E9CBA88547376818D4", "32ED87BDB5FDC5E9CBA88547376818D4", false},
        {"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3", "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3", false},
        {"deadbeef", "deadbeef", true},
        {"8fe4c11451281c094a6578e6ddbf5eeg", "8fe4c11451281c094a6578e6ddbf5eeg", true},
        {"8fe4c11451281c094a6578e6ddbf5eed0", "8fe4c11451281c094a6578e6ddbf5eed0", true},
        // White space of any kind alone, typed as itself; inside a password it counts.
        {"\t", "\t", false},
        {QStringLiteral("\u3000"), QStringLiteral("\u3000"), false},
        {QStringLiteral(" \t\u00a0\u3000\n"), QStringLiteral(" \t\u00a0\u3000\n"), false},
        {"a\tb", "a\tb", true},
        {valid, "pw", true},
        {valid, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(password_form::verify(c.stored, c.typed), c.verifies)
            << c.stored.toStdString() << " / " << c.typed.toStdString();
    // Values that are no complete hash ask for a rehash too, even the empty one that verify
    // refuses.
    for (const char* older : {"abc", "", "$argon2"})
        EXPECT_TRUE(password_form::needs_rehash(older)) << older;
}

TEST(PasswordForm, RehashIsAskedForOnlyWhenTheCostDiffers) {
    const QString cheap = password_form::hash("pw", password_form::fastest());
    EXPECT_FALSE(password_form::needs_rehash(cheap, password_form::fastest()));
    // Without a second argument the default cost is the measure, the same one hash uses by itself.
    // If those two defaults drifted apart, a fresh hash would at once ask to be replaced.
    EXPECT_TRUE(password_form::needs_rehash(cheap));
    EXPECT_FALSE(password_form::needs_rehash(password_form::hash("pw")));
}

TEST(PasswordForm, GeneratedPasswordsAreReadableAndDiffer) {
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString p = password_form::generate();
        ASSERT_EQ(p.size(), 12);
        for (QChar c : p)
            EXPECT_FALSE(QStringLiteral("0O1lI").contains(c)) << p.toStdString();
        // The set drops repeats, so it reaches 20 only if no two passwords were equal.
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 20);
}

}  // namespace
