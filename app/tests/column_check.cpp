/*
 * Checks a database's tables and seed rows through a transaction the caller has connected. One
 * function installs the schema twice, one writes and reads back the listed columns, one tests
 * assigned keys and unique user ids, and one tests the seeded rows. All but the first expect the
 * tables to exist already. They commit what they write, so order matters on a shared database:
 * expect_seed_rows() must come before expect_second_install_changes_nothing(), which leaves
 * parameter row 3 changed. A failed ASSERT ends only the function it stands in.
 */
#include "app/tests/column_check.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "app/password_form.h"
#include "app/schema.h"
#include "platform/sql/transaction.h"

namespace {

// The columns the program reads and writes, as "name:kind": key (a key the program gives), auto (a key
// the database gives), int, a number (text of that many characters), date, time (of day), datetime.
const std::pair<const char*, const char*> used_columns[] = {
    {"bc_t_parm", "parmid:key parmvalue:255"},
    {"bc_t_work", "workid:key workname:50 begtime:time endtime:time"},
    {"bc_t_user",
     "autoid:auto userid:10 username:50 userpassword:128 right1:int right2:int right3:int right4:int "
     "right5:int right6:int right7:int right8:int right9:int"},
    {"bc_t_lingtask",
     "taskid:key taskname:50 lingtype:int tasktime:time week1flag:int week2flag:int week3flag:int "
     "week4flag:int week5flag:int week6flag:int week7flag:int"},
    {"bc_t_bctask",
     "taskid:key tasktopic:50 taskcontent:32766 begdate:date enddate:date begtime:time endtime:time "
     "interval:int weekflag1:int weekflag2:int weekflag3:int weekflag4:int weekflag5:int weekflag6:int "
     "weekflag7:int dingflag:int vsid:int bmid:int bcflag:int timeout:int tasklevel:int stopflag:int"},
    {"bc_t_draft", "draftid:key draftname:50 draftcontent:32766"},
    {"bc_t_vs", "vsid:key vsname:50 engineid:int vsspeed:int vsvolume:int sysflag:int"},
    {"bc_t_bm", "bmid:key bmname:50 bmpath:255 bmvolume:int sysflag:int"},
    {"bc_t_music", "musicid:auto musicname:100 musicorder:int musicpath:255 playvolume:int classid:int"},
    {"bc_t_musicclass", "classid:key classname:50 classorder:int"},
    {"bc_t_playtask",
     "taskid:key taskname:50 taskbegdate:date taskenddate:date taskbegtime:time taskendtime:time "
     "taskvolume:int playmode:int stopflag:int week1flag:int week2flag:int week3flag:int week4flag:int "
     "week5flag:int week6flag:int week7flag:int"},
    {"bc_t_playlist",
     "musicid:auto taskid:int musicname:100 musicorder:int musicpath:255 playtime:datetime playtimes:int "
     "playvolume:int hotflag:int"},
};

// A value that fills the column and differs from every other column's.
QVariant sample(const QString& kind, int index) {
    // A kind that parses as a number is a text width; the named kinds fall through to the branches
    // below.
    bool width_ok = false;
    const int width = kind.toInt(&width_ok);
    if (width_ok) {
        // Width 10 at index 1 starts as "1播音", three characters, grows by two to eleven and is cut
        // to ten. Characters that take several bytes in UTF-8 show whether the column's width
        // counts characters.
        QString s = QStringLiteral("%1播音").arg(index);
        while (s.size() < width)
            s += QStringLiteral("甲b");
        return s.left(width);
    }
    // The index shifts the value, so two swapped columns show up: index 2 gives 3 February 2024,
    // index 3 the day after.
    if (kind == QLatin1String("date"))
        return bind_date(QDate(2024, 2, 1).addDays(index));
    // Index 9 gives 09:03, as 63 minutes wrap to 3.
    if (kind == QLatin1String("time"))
        return bind_time(QTime(index % 24, (index * 7) % 60));
    // Fixed, since no table in the list has more than one datetime column.
    if (kind == QLatin1String("datetime"))
        return QVariant(QDateTime(QDate(2023, 12, 31), QTime(23, 58, 59)));
    return 1000 + index;  // key, int
}

// Gives the expected value the same ISO text that read_back() returns, so both sides compare as
// strings.
QString text_of(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    return v.toString();
}

// Values read back: numbers by value, times through the SQL layer's own conversion.
QString read_back(transaction& t, const QString& sql, const QVariant& key, const QString& kind) {
    if (kind == QLatin1String("date") || kind == QLatin1String("time") || kind == QLatin1String("datetime")) {
        ndatetime v;
        // A failed read, a missing row or a null comes back in angle brackets. No sample looks
        // like that, so the comparison fails and shows the SQL error, if there is one.
        if (!t.select_into(sql, {key}, {v}) || !v)
            return QStringLiteral("<%1>").arg(t.sqlerrtext);
        return v->toString(Qt::ISODate);
    }
    // Numbers are fetched as text too, so a stored 1003 compares as "1003".
    nstring v;
    if (!t.select_into(sql, {key}, {v}) || !v)
        return QStringLiteral("<%1>").arg(t.sqlerrtext);
    return *v;
}

// Every row of every table, as text, in a fixed order.
QStringList every_row(transaction& t) {
    QStringList rows;
    for (const QString& table : schema::table_names()) {
        QSqlQuery q(t.database());
        EXPECT_TRUE(q.exec(QStringLiteral("select * from %1").arg(table))) << table.toStdString();
        while (q.next()) {
            // The table name leads each line, as in "bc_t_parm|9|F", so equal rows of different
            // tables stay apart. A null and an empty text look the same here.
            QStringList values{table};
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
    }
    // The selects ask for no order, so sorting is what makes two snapshots comparable.
    rows.sort();
    return rows;
}

}  // namespace

// Edits one parameter row and deletes another between two installs. The second install must bring
// back the deleted row and leave the edited one alone.
void expect_second_install_changes_nothing(transaction& t) {
    ASSERT_TRUE(schema::install(t, password_form::hash("first", password_form::fastest())))
        << t.sqlerrtext.toStdString();
    EXPECT_TRUE(schema::is_installed(t));
    ASSERT_TRUE(t.execute("update bc_t_parm set parmvalue = ? where parmid = 3", {QStringLiteral("本单位")}));
    ASSERT_TRUE(t.execute("delete from bc_t_parm where parmid = 9"));
    ASSERT_TRUE(t.commit());
    const QStringList before = every_row(t);
    // Ends any transaction the snapshot's selects opened, before install() runs its own.
    ASSERT_TRUE(t.commit());

    ASSERT_TRUE(schema::install(t, password_form::hash("second", password_form::fastest())))
        << t.sqlerrtext.toStdString();
    QStringList after = every_row(t);
    // Fails unless the deleted row is back with its seeded value. Taking it out leaves a list that
    // must equal the earlier snapshot.
    ASSERT_TRUE(after.removeOne(QStringLiteral("bc_t_parm|9|F")));
    EXPECT_EQ(after, before);

    QString stored;
    ASSERT_TRUE(t.select_into("select userpassword from bc_t_user where userid = 'Admin'", {}, {stored}));
    // The second install was given another password's hash; Admin's must still be the first.
    EXPECT_TRUE(password_form::verify(stored, "first"));
    ASSERT_TRUE(t.commit());
}

// Inserts one row of samples into each listed table, then reads it back column by column so that a
// mismatch names its column. The rows are committed, so a second run on the same database would
// give the same keys again.
void expect_every_column_round_trips(transaction& t) {
    for (const auto& [table_name, listed] : used_columns) {
        const QString table = QString::fromLatin1(table_name);
        QStringList names, kinds;
        for (const QString& c : QString::fromLatin1(listed).split(QLatin1Char(' '))) {
            names << c.section(QLatin1Char(':'), 0, 0);
            kinds << c.section(QLatin1Char(':'), 1, 1);
        }
        QStringList cols, marks;
        QVariantList values;
        for (int i = 0; i < names.size(); ++i) {
            // The database assigns this key, so the insert leaves it out. The index still counts
            // it, which keeps sample() in step between writing and reading: musicname in
            // bc_t_music is index 1 both times.
            if (kinds[i] == QLatin1String("auto"))
                continue;
            cols << names[i];
            marks << QStringLiteral("?");
            values << sample(kinds[i], i);
        }
        ASSERT_TRUE(t.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                              values))
            << table.toStdString() << ": " << t.sqlerrtext.toStdString();
        // The row is found by its first column the program writes: the key, or for tables with an assigned
        // key the first value after it.
        const QString found_by = cols.first();
        // For bc_t_music this is the musicname sample, for bc_t_bm the bmid 1000.
        const QVariant key = values.first();
        for (int i = 0; i < names.size(); ++i) {
            if (kinds[i] == QLatin1String("auto"))
                continue;
            const QString sql =
                QStringLiteral("select %1 from %2 where %3 = ?").arg(names[i], table, found_by);
            EXPECT_EQ(read_back(t, sql, key, kinds[i]), text_of(sample(kinds[i], i)))
                << table.toStdString() << "." << names[i].toStdString();
        }
    }
    ASSERT_TRUE(t.commit()) << t.sqlerrtext.toStdString();
}

void expect_assigned_keys_and_unique_users(transaction& t) {
    const std::pair<const char*, const char*> assigned[] = {
        {"bc_t_user", "autoid"}, {"bc_t_music", "musicid"}, {"bc_t_playlist", "musicid"}};
    // Runs parallel to the list above: entry i is the one column the insert fills in table i. The
    // insert must succeed with the other columns left out.
    const char* const filler[] = {"userid", "musicname", "musicname"};
    int i = 0;
    for (const auto& [table, key] : assigned) {
        std::vector<qint32> keys;
        for (const char* name : {"k1", "k2"}) {
            ASSERT_TRUE(t.execute(QStringLiteral("insert into %1 (%2) values (?)").arg(table, filler[i]),
                                  {QString::fromLatin1(name)}))
                << table << ": " << t.sqlerrtext.toStdString();
            nlong k;
            ASSERT_TRUE(
                t.select_into(QStringLiteral("select %1 from %2 where %3 = ?").arg(key, table, filler[i]),
                              {QString::fromLatin1(name)}, {k}));
            ASSERT_TRUE(k.has_value()) << table;
            keys.push_back(*k);
        }
        // The row added later must get the greater key.
        EXPECT_LT(keys[0], keys[1]) << table;
        ++i;
    }
    // Keeps the first "k1" user before the duplicate is tried, so the rollback below undoes only
    // the failed insert.
    ASSERT_TRUE(t.commit());
    EXPECT_FALSE(
        t.execute(QStringLiteral("insert into bc_t_user (userid) values (?)"), {QStringLiteral("k1")}));
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back.
    t.rollback();
}

// Expects a freshly installed database. Parameter row 9 is "F" there, so music_path_rebase::run()
// finds nothing to do.
void expect_seed_rows(transaction& t) {
    const std::pair<int, const char*> parms[] = {{1, "5.0"}, {3, ""},  {4, ""},  {5, "T"},
                                                 {6, "T"},   {7, "T"}, {8, "F"}, {9, "F"}};
    for (const auto& [id, value] : parms) {
        nstring v;
        ASSERT_TRUE(
            t.select_into(QStringLiteral("select parmvalue from bc_t_parm where parmid = ?"), {id}, {v}));
        ASSERT_EQ(t.sqlcode, 0) << "parm row " << id;
        // Rows 3 and 4 must hold an empty text, not a null.
        ASSERT_TRUE(v.has_value()) << "parm row " << id << " is null";
        EXPECT_EQ(*v, QString::fromUtf8(value)) << "parm row " << id;
    }

    const char* const days[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (int day = 1; day <= 7; ++day) {
        QString name;
        ndatetime begin, end;
        ASSERT_TRUE(
            t.select_into(QStringLiteral("select workname, begtime, endtime from bc_t_work where workid = ?"),
                          {day}, {name, begin, end}));
        ASSERT_EQ(t.sqlcode, 0) << "work row " << day;
        EXPECT_EQ(name, QString::fromUtf8(days[day - 1]));
        ASSERT_TRUE(begin && end);
        // A time of day is stored with the date 1 January 1900, which must come back with it.
        EXPECT_EQ(begin->date(), QDate(1900, 1, 1));
        EXPECT_EQ(begin->time().toString(QStringLiteral("hhmm")), QStringLiteral("0000"));
        // Only hours and minutes are compared, so the seconds of the closing time are left open.
        EXPECT_EQ(end->time().toString(QStringLiteral("hhmm")), QStringLiteral("2359"));
    }

    // The starting values are ones the checks below refuse, so a variable that was never filled
    // cannot pass.
    qint32 week = 0, stop = -1, volume = 0;
    ASSERT_TRUE(t.select_into(
        QStringLiteral(
            "select week1flag + week2flag + week3flag + week4flag + week5flag + week6flag + week7flag, "
            "stopflag, taskvolume from bc_t_playtask where taskid = 0"),
        {}, {week, stop, volume}));
    ASSERT_EQ(t.sqlcode, 0) << "music task 0 missing";
    // Seven flags of 1 add up to 7; a single null flag would make the whole sum null.
    EXPECT_EQ(week, 7);
    EXPECT_EQ(stop, 0);
    EXPECT_EQ(volume, 100);

    QString stored;
    qint32 rights = 0;
    ASSERT_TRUE(t.select_into(
        QStringLiteral(
            "select userpassword, right1 + right2 + right3 + right4 + right5 + right6 + right7 + right8 + "
            "right9 from bc_t_user where userid = ?"),
        {QStringLiteral("Admin")}, {stored, rights}));
    ASSERT_EQ(t.sqlcode, 0) << "Admin missing";
    // One for each of the nine rights.
    EXPECT_EQ(rights, 9);
    EXPECT_TRUE(password_form::is_stored_form(stored));

    qint32 presets = 0;
    ASSERT_TRUE(
        t.select_into(QStringLiteral("select count(*) from bc_t_bm where sysflag = 1 and bmid in (0, 1, 3)"),
                      {}, {presets}));
    // All three ids must be present and marked as system rows.
    EXPECT_EQ(presets, 3);
    qint32 looping = 0;
    ASSERT_TRUE(t.select_into(
        QStringLiteral("select count(*) from bc_t_bm where sysflag = 1 and bmid > 1 and bmpath <> ''"), {},
        {looping}));
    // A null path is not counted, because comparing null with '' is not true in SQL.
    EXPECT_GE(looping, 2);

    QString everything;
    ASSERT_TRUE(t.select_into(QStringLiteral("select classname from bc_t_musicclass where classid = 0"), {},
                              {everything}));
    // Only the row's presence counts; its name is read but not compared.
    EXPECT_EQ(t.sqlcode, 0) << "music class 0 missing";
}
