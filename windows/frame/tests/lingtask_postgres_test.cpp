#include <gtest/gtest.h>

#include "app/password_form.h"
#include "app/schema.h"
#include "platform/testkit/private_postgres.h"
#include "windows/frame/tests/lingtask_fixture.h"

// A process of its own: the server's driver stays loaded for the rest of a run.
namespace {

TEST_F(lingtask_test, TheSameMinuteRuleHoldsOnPostgreSQL) {
    private_postgres server;
    START_PRIVATE_POSTGRES(server);
    // The windows work on sqlca: it goes to the server for this test and back to its own login after.
    moved_to_server moved(server, sqlca(), QStringLiteral("TolvaneFramePostgres"));
    ASSERT_TRUE(moved.ok()) << sqlca().sqlerrtext.toStdString();
    ASSERT_TRUE(schema::install(sqlca(), password_form::hash(QStringLiteral("x"), password_form::fastest())));
    add_bell(1, QStringLiteral("上课"), QDateTime(QDate(2014, 6, 12), QTime(8, 0, 30)));
    for (const auto& [at, refused] : {std::pair{QTime(8, 0), true}, std::pair{QTime(8, 1), false}}) {
        saves_left_open = 0;
        timetable([&](bc_w_lingtask& t) {
            next_record(QStringLiteral("下课"), at);
            t.cb_new->click();
        });
        EXPECT_EQ(saves_left_open, refused ? 1 : 0) << at.toString().toStdString();
    }
    EXPECT_EQ(stored_names(), QStringList({"上课", "下课"}));
    EXPECT_EQ(db_time(2), QDateTime(QDate(1900, 1, 1), QTime(8, 1)));
}

}  // namespace
