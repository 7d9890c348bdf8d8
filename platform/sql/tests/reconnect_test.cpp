// A connection lost to a server that stopped and started again.
#include <gtest/gtest.h>

#include "platform/sql/transaction.h"
#include "platform/testkit/private_postgres.h"
#include "platform/testkit/test_env.h"

namespace {

// The clock is moved by hand, so the pause between two tries is tested without waiting for it.
TEST(Reconnect, ALostConnectionIsMadeAgainQuietlyAtMostEveryFewSeconds) {
    test_env env;
    fixed_clock clock(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    private_postgres server;
    START_PRIVATE_POSTGRES(server);
    QString error;
    transaction t;
    ASSERT_TRUE(server.connect(t, QStringLiteral("TolvaneReconnect"))) << t.sqlerrtext.toStdString();
    // The commit makes the table outlast the restart.
    ASSERT_TRUE(t.execute("create table bc_t_probe (id integer)") && t.commit())
        << t.sqlerrtext.toStdString();
    EXPECT_TRUE(t.keep_connected()) << "nothing to do while all goes well";

    ASSERT_TRUE(server.stop(error)) << error.toStdString();
    EXPECT_FALSE(t.execute("insert into bc_t_probe (id) values (1)"));
    // keep_connected makes no try while a transaction is open, so the failed work has to be ended
    // first.
    t.rollback_keeping_error();
    const QString failure = t.sqlerrtext;
    EXPECT_FALSE(t.keep_connected()) << "the server is still down";
    EXPECT_EQ(t.sqlerrtext, failure) << "the tries are quiet";

    ASSERT_TRUE(server.restart(error)) << error.toStdString();
    // Two seconds after the failed try is under the pause of five; three more reach it exactly,
    // and that is enough.
    clock.advance(2);
    EXPECT_FALSE(t.keep_connected()) << "no new try within a few seconds";
    clock.advance(3);
    EXPECT_TRUE(t.keep_connected());
    ASSERT_TRUE(t.execute("insert into bc_t_probe (id) values (2)") && t.commit())
        << t.sqlerrtext.toStdString();
    qint32 n = 0;
    ASSERT_TRUE(t.select_into("select count(*) from bc_t_probe", {}, {n}));
    // Only the row with id 2 is there, as the insert made while the server was down failed.
    EXPECT_EQ(n, 1);

    // A statement that fails for its own reasons leaves the connection as it is.
    EXPECT_FALSE(t.execute("insert into bc_t_nosuchtable (id) values (1)"));
    t.rollback();
    // The failure made the connection suspect, but the probe gets its answer and no reconnect
    // follows.
    EXPECT_TRUE(t.keep_connected());
    EXPECT_TRUE(t.is_connected());
    t.disconnect();
}

}  // namespace
