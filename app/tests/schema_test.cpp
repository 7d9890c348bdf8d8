#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "app/password_form.h"
#include "app/schema.h"
#include "app/tests/column_check.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

// Every row of every table, as text, in a fixed order.
QStringList snapshot(transaction& t) {
    QStringList rows;
    for (const QString& table : schema::table_names()) {
        QSqlQuery q(t.database());
        EXPECT_TRUE(q.exec(QStringLiteral("select * from %1").arg(table))) << table.toStdString();
        while (q.next()) {
            QStringList values{table};
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
    }
    rows.sort();
    return rows;
}

class Schema : public ::testing::Test {
  protected:
    test_env env;
    transaction t;
    void SetUp() override { ASSERT_TRUE(env.connect(t)) << t.sqlerrtext.toStdString(); }
};

TEST_F(Schema, InstallingTwiceChangesNothingAndKeepsTheOperatorsValues) {
    ASSERT_FALSE(schema::is_installed(t));
    ASSERT_TRUE(schema::install(t, password_form::hash("first", password_form::fastest())))
        << t.sqlerrtext.toStdString();
    EXPECT_TRUE(schema::is_installed(t));
    ASSERT_TRUE(test_env::run_script(t,
                                     "update bc_t_parm set parmvalue = '本单位' where parmid = 3;"
                                     "delete from bc_t_parm where parmid = 9"));
    const QStringList before = snapshot(t);

    ASSERT_TRUE(schema::install(t, password_form::hash("second", password_form::fastest())))
        << t.sqlerrtext.toStdString();
    QStringList after = snapshot(t);
    // Only the missing row comes back; Admin keeps the first password.
    const QString restored = QStringLiteral("bc_t_parm|9|F");
    ASSERT_TRUE(after.removeOne(restored));
    EXPECT_EQ(after, before);

    QString stored;
    ASSERT_TRUE(t.select_into("select userpassword from bc_t_user where userid = 'Admin'", {}, {stored}));
    EXPECT_TRUE(password_form::verify(stored, "first"));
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
    EXPECT_FALSE(schema::install(t, "secret"));
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_FALSE(t.sqlerrtext.isEmpty());
    EXPECT_FALSE(schema::is_installed(t));
}

}  // namespace
