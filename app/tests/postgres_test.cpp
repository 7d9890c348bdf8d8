// The same schema and seed rows on PostgreSQL through psqlODBC, on a private server that listens on the
// loopback address only and lives in a temporary folder for the length of the test.
#include <gtest/gtest.h>

#include "app/password_form.h"
#include "app/schema.h"
#include "app/tests/column_check.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/private_postgres.h"
#include "platform/testkit/test_env.h"

namespace {

TEST(PostgreSQL, SchemaAndSeedRowsLoadThroughPsqlodbc) {
    test_env env;
    private_postgres server;
    START_PRIVATE_POSTGRES(server);

    // A data source of its own: the driver manager remembers a name's driver for a while.
    transaction t;
    ASSERT_TRUE(server.connect(t, QStringLiteral("TolvanePostgres"))) << t.sqlerrtext.toStdString();
    ASSERT_FALSE(schema::is_installed(t));
    ASSERT_TRUE(schema::install(t, password_form::hash("first", password_form::fastest())))
        << t.sqlerrtext.toStdString();
    expect_seed_rows(t);
    expect_second_install_changes_nothing(t);
    expect_every_column_round_trips(t);
    expect_assigned_keys_and_unique_users(t);
    t.disconnect();
}

}  // namespace
