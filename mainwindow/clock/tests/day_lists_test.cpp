// The day lists hold the same rows on the embedded SQLite database, which compares timestamps as text,
// and on PostgreSQL.
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>

#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/clock/bc_d_day_lists.h"
#include "platform/testkit/private_postgres.h"
#include "platform/datawindow/datastore.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

// Every range, bell and retrieve argument below is counted from this fixed date, so the outcome
// does not depend on the day the tests run.
const QDate today(2026, 3, 2);

// Negative offsets go back over the month's end: at(-1, 23, 59, 59) is 1 March 2026, 23:59:59.
QDateTime at(int days, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(today.addDays(days), QTime(hour, minute, second));
}

struct range_case {
    qint32 id;
    QDateTime begin;
    QDateTime end;
    int stopflag;
    bool listed;
};

// Dates stored with or without a time of day count for their whole date.
const range_case ranges[] = {
    {1, at(0, 9, 30), at(3), 0, true},          // begins today, later in the day
    {2, at(-5), at(0), 0, true},                // ends today at midnight
    {3, at(-5), at(0, 18, 0), 0, true},         // ends today, later in the day
    {4, at(1), at(9), 0, false},                // begins tomorrow
    {5, at(-5), at(-1, 23, 59, 59), 0, false},  // ended yesterday
    {6, at(-1), at(1), 1, false},               // stopped
    {7, at(-1), at(1), 0, true},
    {8, at(0), at(0), 0, true},  // today only
};

// Sorted, so the comparison ignores the order in which a database returns the rows; a null id
// becomes -1 and shows up as a mismatch.
QList<qint32> listed_ids(datastore& list) {
    QList<qint32> ids;
    for (long row = 1; row <= list.rowcount(); ++row)
        ids << qint32(list.getitemnumber(row, QStringLiteral("taskid")).value_or(-1));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A failed ASSERT leaves only this function, so a caller still runs the lines after its call.
void expect_day_lists(transaction& t) {
    ASSERT_TRUE(schema::install(t, password_form::hash(QStringLiteral("x"), password_form::fastest())))
        << t.sqlerrtext.toStdString();
    QList<qint32> expected;
    // Each range goes into both task tables under the same id, so a single expected list, here 1,
    // 2, 3, 7, 8, serves for both. The ranges stand in ascending id order, which keeps it sorted
    // like the result of listed_ids.
    for (const range_case& c : ranges) {
        ASSERT_TRUE(
            t.execute(QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, "
                                     "enddate, interval, stopflag) values (?, 'x', 'x', ?, ?, 0, ?)"),
                      {c.id, c.begin, c.end, c.stopflag}))
            << t.sqlerrtext.toStdString();
        ASSERT_TRUE(t.execute(QStringLiteral("insert into bc_t_playtask (taskid, taskname, taskbegdate, "
                                             "taskenddate, stopflag) values (?, 'x', ?, ?, ?)"),
                              {c.id, c.begin, c.end, c.stopflag}))
            << t.sqlerrtext.toStdString();
        if (c.listed)
            expected << c.id;
    }
    // The times run against the ids (10:00, 08:00, 09:05), so neither the insertion order nor the
    // id order can pass for the order by time.
    for (const auto& [id, time] :
         {std::pair{1, QTime(10, 0)}, std::pair{2, QTime(8, 0)}, std::pair{3, QTime(9, 5)}})
        ASSERT_TRUE(t.execute(
            QStringLiteral("insert into bc_t_lingtask (taskid, tasktime, lingtype) values (?, ?, 0)"),
            {id, bind_time(time)}))
            << t.sqlerrtext.toStdString();
    ASSERT_TRUE(t.commit());

    // The installation's default playlist (task 0) is never in the music-task list.
    for (const dw_object& object : {bc_d_ds_bctask_today(), bc_d_ds_playtask_today()}) {
        datastore list(object);
        list.settransobject(t);
        // The arguments are the start of the day and the start of the next. Task 2, ending exactly
        // on the first, must be in; task 4, beginning exactly on the second, must be out.
        ASSERT_GE(list.retrieve({today, today.addDays(1)}), 0) << t.sqlerrtext.toStdString();
        EXPECT_EQ(listed_ids(list), expected) << object.name.toStdString();
    }
    datastore bells(bc_d_ds_lingtask());
    bells.settransobject(t);
    ASSERT_EQ(bells.retrieve(), 3) << t.sqlerrtext.toStdString();
    QList<qint32> order;
    // Read row by row rather than through listed_ids, whose sorting would hide the order under
    // test.
    for (long row = 1; row <= bells.rowcount(); ++row)
        order << qint32(*bells.getitemnumber(row, QStringLiteral("taskid")));
    EXPECT_EQ(order, (QList<qint32>{2, 3, 1})) << "sorted by the time of day";
}

TEST(day_lists, hold_the_tasks_of_the_day_on_sqlite) {
    test_env env;
    ASSERT_TRUE(env.connect());
    expect_day_lists(sqlca());
}

TEST(day_lists, hold_the_tasks_of_the_day_on_postgresql) {
    test_env env;
    private_postgres server;
    START_PRIVATE_POSTGRES(server);
    transaction t;
    ASSERT_TRUE(server.connect(t, QStringLiteral("TolvaneClockPostgres"))) << t.sqlerrtext.toStdString();
    expect_day_lists(t);
    // Disconnects while the private server still exists.
    t.disconnect();
}

}  // namespace
