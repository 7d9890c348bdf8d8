#include <gtest/gtest.h>

#include <QSet>

#include "app/password_form.h"

namespace {

TEST(PasswordForm, HashVerifiesTheSamePasswordWithoutItsBlanks) {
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
    EXPECT_TRUE(password_form::verify(password_form::hash("", password_form::fastest()), "  "));
    EXPECT_TRUE(password_form::verify(password_form::hash("口令", password_form::fastest()), "口令"));
}

TEST(PasswordForm, OlderRowsWithPasswordsAsTypedStillVerifyAndAskForARehash) {
    struct legacy_case {
        const char* stored;
        const char* typed;
        bool verifies;
    };
    const legacy_case cases[] = {
        {"abc", "abc", true},  {"abc", "  abc ", true},      {"abc  ", "abc", true},
        {"abc", "ABC", false}, {"abc", "ab", false},         {"", "", true},
        {"", "x", false},      {"$argon2", "$argon2", true}, {"管理员", "管理员", true},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(password_form::is_stored_form(c.stored)) << c.stored;
        EXPECT_EQ(password_form::verify(c.stored, c.typed), c.verifies) << c.stored << " / " << c.typed;
        EXPECT_TRUE(password_form::needs_rehash(c.stored)) << c.stored;
    }
}

TEST(PasswordForm, RehashIsAskedForOnlyWhenTheCostDiffers) {
    const QString cheap = password_form::hash("pw", password_form::fastest());
    EXPECT_FALSE(password_form::needs_rehash(cheap, password_form::fastest()));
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
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 20);
}

}  // namespace
