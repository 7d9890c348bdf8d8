/*
 * Runs transaction, sql_unit and sql_cursor against a small table made anew for the fixture's
 * tests. Besides the data, the tests check the outcome fields: sqlcode is 0 for success, 100 for
 * no row and -1 for a failure. Second connections show what is committed and whether a lock is
 * left behind. The last test uses no table and checks a connect that fails.
 */
#include <gtest/gtest.h>

#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

class TransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect(t)) << t.sqlerrtext.toStdString();
        ASSERT_TRUE(
            test_env::run_script(t,
                                 "create table bc_t_draft (draftid integer not null primary key,"
                                 " drafttitle varchar(50), content varchar(4000), createdate timestamp)"));
    }
    // Reads through the test's own connection, so uncommitted rows count too. A null result gives
    // -1, which no real count can equal.
    qint32 count() {
        nlong n;
        EXPECT_TRUE(t.select_into("select count(*) from bc_t_draft", {}, {n}));
        return n.value_or(-1);
    }
    // Declared before the transaction and so destroyed after it: the connection closes while the
    // environment still stands.
    test_env env;
    transaction t;
};

TEST_F(TransactionTest, CommitAndRollbackEndTheUnitAndTheNextWriteBeginsAnother) {
    ASSERT_TRUE(t.execute("insert into bc_t_draft (draftid, drafttitle) values (?, ?)", {1, "a"}));
    EXPECT_EQ(t.sqlnrows, 1);
    ASSERT_TRUE(t.rollback());
    EXPECT_EQ(count(), 0);

    ASSERT_TRUE(t.execute("insert into bc_t_draft (draftid, drafttitle) values (?, ?)", {1, "a"}));
    ASSERT_TRUE(t.commit());
    // The next write after the commit begins a transaction again: this insert can be taken back.
    ASSERT_TRUE(t.execute("insert into bc_t_draft (draftid, drafttitle) values (?, ?)", {2, "b"}));
    ASSERT_TRUE(t.rollback());
    // Row 1 was committed and row 2 taken back.
    EXPECT_EQ(count(), 1);

    // A second connection sees only what was committed.
    transaction other;
    ASSERT_TRUE(env.connect(other));
    nlong seen;
    ASSERT_TRUE(other.select_into("select count(*) from bc_t_draft", {}, {seen}));
    EXPECT_EQ(seen, 1);
}

TEST_F(TransactionTest, NothingIsHeldOnTheDatabaseBetweenUnitsOfWork) {
    transaction other;
    ASSERT_TRUE(env.connect(other));
    // This write needs the database's write lock, so it fails if the first connection still holds
    // anything.
    const auto other_writes = [&](int id) {
        return other.execute("insert into bc_t_draft (draftid) values (?)", {id}) && other.commit();
    };
    EXPECT_FALSE(t.in_transaction()) << "none after the connect";
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(t.in_transaction()) << "a read alone opens none";
    EXPECT_TRUE(other_writes(1)) << other.sqlerrtext.toStdString();

    // The first write opens the transaction by itself; no explicit begin is needed.
    ASSERT_TRUE(t.execute("insert into bc_t_draft (draftid) values (2)"));
    EXPECT_TRUE(t.in_transaction());
    EXPECT_FALSE(t.free_for_timers());
    EXPECT_EQ(count(), 2) << "reads inside the transaction see its writes";
    ASSERT_TRUE(t.commit());
    EXPECT_FALSE(t.in_transaction());
    EXPECT_TRUE(t.free_for_timers());
    EXPECT_TRUE(other_writes(3)) << other.sqlerrtext.toStdString();

    ASSERT_TRUE(t.execute("update bc_t_draft set drafttitle = 'x' where draftid = 3"));
    ASSERT_TRUE(t.rollback());
    EXPECT_TRUE(other_writes(4)) << other.sqlerrtext.toStdString();
    // With nothing open, commit and rollback report success without asking the driver.
    EXPECT_TRUE(t.commit()) << "COMMIT without a transaction succeeds";
    EXPECT_TRUE(t.rollback());
    // Rows 1 to 4 are there: the rollback undid only the update of row 3.
    EXPECT_EQ(count(), 4);
}

TEST_F(TransactionTest, SelectIntoNoRowNullsAndManyRows) {
    nstring title = QStringLiteral("before");
    nlong id = 42;
    ASSERT_TRUE(
        t.select_into("select drafttitle, draftid from bc_t_draft where draftid = ?", {9}, {title, id}));
    // No row is not a failure: the call returns true with 100, and the variables keep what they
    // held.
    EXPECT_EQ(t.sqlcode, 100);
    EXPECT_EQ(title, "before");
    EXPECT_EQ(id, 42);

    ASSERT_TRUE(t.execute("insert into bc_t_draft (draftid, drafttitle, content) values (?, ?, ?)",
                          {1, bind_value(nstring()), "正文 "}));
    QString content;
    ASSERT_TRUE(
        t.select_into("select drafttitle, content from bc_t_draft where draftid = ?", {1}, {title, content}));
    EXPECT_EQ(t.sqlcode, 0);
    // A NULL does change its variable, unlike a missing row: the title held a text until now.
    EXPECT_FALSE(title.has_value());
    EXPECT_EQ(content, "正文");  // CHAR padding is not part of the value

    ASSERT_TRUE(t.execute("insert into bc_t_draft (draftid) values (2)"));
    // Two rows match, and a single-row select refuses that instead of taking the first.
    EXPECT_FALSE(t.select_into("select draftid from bc_t_draft", {}, {id}));
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_FALSE(t.sqlerrtext.isEmpty());
}

TEST_F(TransactionTest, FailingStatementSetsNegativeCodeAndDriverText) {
    ASSERT_TRUE(t.execute("insert into bc_t_draft (draftid) values (1)"));
    EXPECT_EQ(t.sqlcode, 0);
    EXPECT_FALSE(t.execute("insert into bc_t_draft (draftid) values (1)"));
    EXPECT_LT(t.sqlcode.value_or(0), 0);
    // Drivers word a duplicate key differently, so either word will do.
    EXPECT_TRUE(t.sqlerrtext.contains("constraint", Qt::CaseInsensitive) ||
                t.sqlerrtext.contains("unique", Qt::CaseInsensitive))
        << t.sqlerrtext.toStdString();
    EXPECT_FALSE(t.execute("select nosuchcolumn from bc_t_draft"));
    EXPECT_EQ(t.sqlcode, -1);
    // The next good statement clears the outcome.
    ASSERT_TRUE(t.execute("update bc_t_draft set drafttitle = ? where draftid = ?", {"x", 99}));
    EXPECT_EQ(t.sqlcode, 0);
    // An update that matches no row is a success with 0 rows, not a 100.
    EXPECT_EQ(t.sqlnrows, 0);
    EXPECT_TRUE(t.sqlerrtext.isEmpty());
}

TEST_F(TransactionTest, TimestampsDatesAndTimesRoundTrip) {
    const QDateTime when(QDate(2026, 12, 26), QTime(8, 30, 5));
    ASSERT_TRUE(t.execute("insert into bc_t_draft (draftid, createdate) values (1, ?)", {when}));
    ASSERT_TRUE(
        t.execute("insert into bc_t_draft (draftid, createdate) values (2, ?)", {bind_date(when.date())}));
    // bind_time stores the time on 1900-01-01, and reading into a time variable drops that date
    // again.
    ASSERT_TRUE(
        t.execute("insert into bc_t_draft (draftid, createdate) values (3, ?)", {bind_time(QTime(7, 45))}));
    ndatetime a;
    ndate b;
    ntime c;
    ASSERT_TRUE(t.select_into("select createdate from bc_t_draft where draftid = 1", {}, {a}));
    ASSERT_TRUE(t.select_into("select createdate from bc_t_draft where draftid = 2", {}, {b}));
    ASSERT_TRUE(t.select_into("select createdate from bc_t_draft where draftid = 3", {}, {c}));
    EXPECT_EQ(a, when);
    EXPECT_EQ(b, when.date());
    EXPECT_EQ(c, QTime(7, 45));
    // Comparisons against bound timestamps work, also for a value on the same day.
    nlong n;
    ASSERT_TRUE(t.select_into("select count(*) from bc_t_draft where createdate <= ? and draftid < 3",
                              {bind_date(when.date())}, {n}));
    // The bound date means midnight. Row 1 at 08:30:05 is later and drops out, row 2 at midnight
    // stays; row 3 lies in 1900 and would match but for the limit on the id. Turned round, the
    // comparison below takes both rows.
    EXPECT_EQ(n, 1);
    ASSERT_TRUE(t.select_into("select count(*) from bc_t_draft where createdate >= ? and draftid < 3",
                              {bind_date(when.date())}, {n}));
    EXPECT_EQ(n, 2);
}

TEST_F(TransactionTest, CursorFetchesRowByRow) {
    ASSERT_TRUE(test_env::run_script(t,
                                     "insert into bc_t_draft (draftid, drafttitle) values (1, 'a');"
                                     "insert into bc_t_draft (draftid, drafttitle) values (2, 'b')"));
    sql_cursor cur(t);
    ASSERT_TRUE(
        cur.open("select draftid, drafttitle from bc_t_draft where draftid >= ? order by draftid", {1}));
    qint32 id = 0;
    QString title;
    QStringList seen;
    // The loop ends on 100 and on -1 alike, so the code is checked after it.
    while (cur.fetch({id, title}) == 0)
        seen << QString::number(id) + title;
    EXPECT_EQ(seen, (QStringList{"1a", "2b"}));
    EXPECT_EQ(t.sqlcode, 100);
}

TEST_F(TransactionTest, AUnitHoldsTheTransactionAloneUntilItEnds) {
    const auto insert = [&](int id) {
        return t.execute("insert into bc_t_draft (draftid) values (?)", {id});
    };
    {
        sql_unit unit(t);
        ASSERT_TRUE(unit.ok());
        EXPECT_TRUE(t.held());
        // Refused because the outer unit holds the transaction; such a unit can neither commit nor
        // roll back.
        sql_unit inner(t);
        EXPECT_FALSE(inner.ok());
        EXPECT_FALSE(inner.commit());
        inner.rollback();  // a refused unit ends nothing of the one that holds
        EXPECT_TRUE(t.held());
        ASSERT_TRUE(insert(1));
        ASSERT_TRUE(unit.commit());
        // A commit also lets go of the transaction, so the unit can't be used for more work.
        EXPECT_FALSE(unit.ok());
        EXPECT_FALSE(t.held());
    }
    {
        sql_unit unit(t);
        ASSERT_TRUE(insert(2));
        unit.rollback();
        EXPECT_FALSE(t.held());
    }
    {
        sql_unit unit(t);
        ASSERT_TRUE(insert(3));
        // The duplicate key fails, but the transaction stays open with the first insert of row 3
        // in it until the unit ends.
        EXPECT_FALSE(insert(3));
    }  // left without a commit: rolled back, the failure's codes kept for the report
    EXPECT_FALSE(t.held());
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_FALSE(t.sqlerrtext.isEmpty());
    // Only row 1 was committed; rows 2 and 3 went with their units.
    EXPECT_EQ(count(), 1);
    {
        sql_unit failed(t);
        ASSERT_TRUE(insert(4));
        EXPECT_FALSE(insert(1));
        // Row 4 is rolled back here, and the unit loses its hold although its object lives on.
        t.end_failed_work();  // its failure is shown: nothing of it is held meanwhile
        EXPECT_FALSE(failed.ok());
        EXPECT_FALSE(t.held());
        EXPECT_FALSE(t.in_transaction());
        EXPECT_EQ(t.sqlcode, -1);
        // A new unit can take hold while the old object is still in scope.
        sql_unit next(t);
        ASSERT_TRUE(next.ok());
        ASSERT_TRUE(insert(5));
        // The failed unit's own ending, after the window, leaves the next one's work alone.
        failed.rollback();
        EXPECT_FALSE(failed.commit());
        EXPECT_TRUE(next.commit());
    }
    // Row 1 from the first unit and row 5 from the last.
    EXPECT_EQ(count(), 2);
}

TEST(Transaction, ConnectToAMissingDataSourceFails) {
    test_env env;
    transaction t;
    t.dsn = "NoSuchSource";
    EXPECT_FALSE(t.connect());
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_FALSE(t.sqlerrtext.isEmpty());
    EXPECT_FALSE(t.is_connected());
}

}  // namespace
