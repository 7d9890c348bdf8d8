/*
 * Checks creating, seeding and re-installing the schema on a new environment per test, where the
 * fixture connects a transaction that the test bodies pass to the schema functions and to the
 * shared checks of column_check.h.
 */
#include <gtest/gtest.h>

#include "app/password_form.h"
#include "app/schema.h"
#include "app/tests/column_check.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

class Schema : public ::testing::Test {
  protected:
    test_env env;
    // Declared after env, so it is destroyed first, while the environment still exists.
    transaction t;
    void SetUp() override { ASSERT_TRUE(env.connect(t)) << t.sqlerrtext.toStdString(); }
};

TEST_F(Schema, InstallingTwiceChangesNothingAndKeepsTheOperatorsValues) {
    ASSERT_FALSE(schema::is_installed(t));
    expect_second_install_changes_nothing(t);
}

TEST_F(Schema, SeedRowsAreWhatANewInstallationNeeds) {
    ASSERT_TRUE(schema::install(t, password_form::hash("pw", password_form::fastest())));
    expect_seed_rows(t);
}

TEST_F(Schema, EveryColumnTakesItsValues) {
    ASSERT_TRUE(schema::create(t)) << t.sqlerrtext.toStdString();
    ASSERT_TRUE(t.commit());
    expect_every_column_round_trips(t);
    expect_assigned_keys_and_unique_users(t);
}

TEST_F(Schema, SeedRefusesAPasswordAsTypedAndLeavesNothingBehind) {
    // The password argument must already be in its hashed form; plain text makes the whole install
    // fail, so is_installed stays false.
    EXPECT_FALSE(schema::install(t, "secret"));
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_FALSE(t.sqlerrtext.isEmpty());
    EXPECT_FALSE(schema::is_installed(t));
}

}  // namespace
