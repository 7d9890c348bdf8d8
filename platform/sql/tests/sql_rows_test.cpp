// The rows read straight from the statement are the values the Qt driver gives, on SQLite and on
// PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "platform/sql/sql_rows.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/private_postgres.h"
#include "platform/testkit/test_env.h"

namespace {

// Every kind of column the program's tables hold, with NULLs, an empty text and a text longer than
// the reader's first buffer.
void expect_same_rows_as_the_driver(transaction& t) {
    // The ASSERT macros return from this helper only, so a failure here does not stop the calling
    // test by itself.
    ASSERT_TRUE(test_env::run_script(
        t, "create table bc_t_probe (id integer not null primary key, name varchar(50), body varchar(32766),"
           " stamp timestamp, share double precision)"))
        << t.sqlerrtext.toStdString();
    // At 3003 characters the text needs several reads, and its ending shows that the last piece
    // arrives. The character lies outside Latin-1, so a mix-up of bytes and UTF-16 units would
    // show.
    const QString long_text = QString(3000, QChar(u'播')) + QStringLiteral("end");
    const QVariantList rows[] = {
        {1, QStringLiteral("上课"), long_text, bind_date(QDate(2024, 3, 6)), 0.25},
        {2, QString(), QStringLiteral(""), QVariant(QMetaType::fromType<QDateTime>()),
         QVariant(QMetaType::fromType<double>())},
        {3, QStringLiteral("It's 'quoted'"), QStringLiteral("a\nb"), bind_time(QTime(8, 45, 30)), -3.0},
    };
    for (const QVariantList& r : rows)
        ASSERT_TRUE(t.execute("insert into bc_t_probe (id, name, body, stamp, share) values (?, ?, ?, ?, ?)", r))
            << t.sqlerrtext.toStdString();
    ASSERT_TRUE(t.commit());
    // The fixed order lets the two results be compared row by row.
    const QString select = QStringLiteral("select id, name, body, stamp, share from bc_t_probe order by id");
    std::vector<QVariantList> expected, got;
    {
        // The block ends the first query before the same select runs again.
        QSqlQuery q(t.database());
        q.setForwardOnly(true);
        ASSERT_TRUE(sql_run(q, select, {}));
        while (q.next()) {
            QVariantList r;
            for (int c = 0; c < 5; ++c)
                r << q.value(c);
            expected.push_back(r);
        }
    }
    QSqlQuery q(t.database());
    q.setForwardOnly(true);
    ASSERT_TRUE(sql_run(q, select, {}));
    // Made only after sql_run, because the constructor takes the columns and the handle from the
    // executed query.
    sql_rows rows_read(q);
    ASSERT_EQ(rows_read.columns(), 5);
    while (rows_read.next()) {
        QVariantList r;
        for (int c = 0; c < 5; ++c)
            r << rows_read.value(c);
        got.push_back(r);
    }
    // next() returns false for a failure too, so the end of the loop alone proves nothing.
    EXPECT_EQ(rows_read.error().type(), QSqlError::NoError);
    // Two empty results would agree with each other, hence the fixed count first.
    ASSERT_EQ(got.size(), 3u);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << i + 1 << ", column " << c);
            // The types are compared on their own because QVariant finds an int and a double of
            // the same number equal.
            EXPECT_EQ(got[i][c].metaType(), expected[i][c].metaType());
            EXPECT_EQ(got[i][c].isNull(), expected[i][c].isNull());
            EXPECT_EQ(got[i][c], expected[i][c]);
        }
    // Checked against the original as well, since both ways of reading could cut the text alike.
    EXPECT_EQ(sql_text(got[0][2]), long_text);
    EXPECT_TRUE(got[1][3].isNull());
}

TEST(SqlRows, ReadsWhatTheDriverReadsOnSqlite) {
    test_env env;
    transaction t;
    ASSERT_TRUE(env.connect(t)) << t.sqlerrtext.toStdString();
    expect_same_rows_as_the_driver(t);
}

// The column types come from the driver, so the same table can lead read() through other branches
// than on SQLite.
TEST(SqlRows, ReadsWhatTheDriverReadsOnPostgres) {
    test_env env;
    private_postgres server;
    START_PRIVATE_POSTGRES(server);
    transaction t;
    ASSERT_TRUE(server.connect(t, QStringLiteral("TolvaneRows"))) << t.sqlerrtext.toStdString();
    expect_same_rows_as_the_driver(t);
}

}  // namespace
