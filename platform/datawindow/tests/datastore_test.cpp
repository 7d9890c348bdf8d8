/*
 * Exercises the data store engine against real databases: rows are retrieved through a definition,
 * edited, filtered, sorted, moved or shared, then saved, and both the store and the tables are
 * checked afterwards. Most tests start from the same three songs in two classes, so the expected
 * counts and row numbers follow from that script. A recording subclass keeps the events the engine
 * raises, which lets a test check what was reported as well as what was returned. Edits stay in
 * the store's buffers until update() sends them through the attached transaction, and retrieve()
 * builds the rows anew from the tables. The stepped loading tests add a thousand rows and a timer
 * that runs in the middle of a retrieve.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "platform/datawindow/datastore.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/private_postgres.h"
#include "platform/testkit/test_env.h"

namespace {

// The tests count on these rows by position: Blue (order 3, volume 80, class 1), It's me (1, 50,
// 1) and 月光 (2, 70, 2), with musicid 1 to 3. The blanks after Blue are there for the trimming
// test. A row added or changed here shifts expected numbers throughout.
const char* const schema = R"(
create table bc_t_musicclass (classid integer primary key, classname varchar(50) not null, classorder integer);
create table bc_t_music (musicid integer primary key autoincrement, musicname varchar(100) not null,
  musicorder integer, musicpath varchar(255), playvolume integer, classid integer);
insert into bc_t_musicclass values (1, '流行', 2);
insert into bc_t_musicclass values (2, '古典', 1);
insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) values ('Blue   ', 3, '/m/blue.mp3', 80, 1);
insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) values ('It''s me', 1, '/m/its.mp3', 50, 1);
insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) values ('月光', 2, '/m/moon.mp3', 70, 2);
)";

// Definition behind the classid drop-down: the list retrieves its own rows, so it carries its own
// SELECT. It has neither arguments nor an update table.
std::shared_ptr<const dw_object> class_list() {
    auto o = std::make_shared<dw_object>(QStringLiteral("bc_d_dddw_musicclass"));
    o->select = QStringLiteral("SELECT classid, classname, classorder FROM bc_t_musicclass");
    o->add_column({.name = QStringLiteral("classid"), .type = QStringLiteral("long")});
    o->add_column({.name = QStringLiteral("classname"), .type = QStringLiteral("char(50)")});
    o->add_column({.name = QStringLiteral("classorder"), .type = QStringLiteral("long")});
    return o;
}

// Columns are numbered in the order they are added, which matches the order of the SELECT:
// musicname is 2 and classid is 6. Only musicname is placed as an item, so the other columns can
// be read and written by name but do not appear among the objects describe lists.
dw_object music_object() {
    dw_object o(QStringLiteral("bc_d_brow_music"));
    o.select = QStringLiteral(
        "SELECT musicid, musicname, musicorder, musicpath, playvolume, classid FROM bc_t_music "
        "WHERE classid >= :al_beg AND classid <= :al_end");
    // Values given to retrieve are matched to these by position, so retrieve({2, 2}) sets both
    // ends of the class range to 2. Fewer values than arguments make the retrieve fail.
    o.arguments = {{QStringLiteral("al_beg"), QStringLiteral("number")},
                   {QStringLiteral("al_end"), QStringLiteral("number")}};
    // Together with the key and update flags below, this is what lets update() build its
    // statements.
    o.update_table = QStringLiteral("bc_t_music");
    // As an identity, the key is left out of an INSERT and the database supplies it. It still
    // picks out the row for UPDATE and DELETE.
    o.add_column({.name = QStringLiteral("musicid"),
                  .type = QStringLiteral("long"),
                  .key = true,
                  .update = true,
                  .identity = true});
    o.add_column({.name = QStringLiteral("musicname"),
                  .type = QStringLiteral("char(100)"),
                  .update = true,
                  .tag = QStringLiteral("T")});
    o.add_column({.name = QStringLiteral("musicorder"), .type = QStringLiteral("long"), .update = true});
    o.add_column({.name = QStringLiteral("musicpath"), .type = QStringLiteral("char(255)"), .update = true});
    // A new row starts with volume 100 without counting as modified. The value is written once
    // some other item of that row has been set.
    o.add_column({.name = QStringLiteral("playvolume"),
                  .type = QStringLiteral("long"),
                  .update = true,
                  .initial = 100});
    dw_object::column classid{
        .name = QStringLiteral("classid"), .type = QStringLiteral("long"), .update = true};
    // The stored number is looked up in data_column of the child list and shown as display_column,
    // so classid 2 reads as 古典.
    classid.edit.style = dw_edit_style::dddw;
    classid.edit.dddw = class_list();
    classid.edit.data_column = QStringLiteral("classid");
    classid.edit.display_column = QStringLiteral("classname");
    o.add_column(classid);
    o.add_text(QStringLiteral("musicname_t"), dw_band::header, {146, 4, 600, 64}, QStringLiteral("歌曲名称"));
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {4, 4, 128, 64}, QStringLiteral("getrow()"));
    o.place(QStringLiteral("musicname"), {146, 4, 600, 64});
    return o;
}

// Records the events the engine raises.
class recording_store : public datastore {
  public:
    using datastore::datastore;
    // One dberror call as the engine made it; buffer and row tell which row the failing statement
    // was for.
    struct error {
        long code;
        QString text;
        QString syntax;
        dw_buffer buffer;
        long row;
    };
    std::vector<error> errors;
    // Returned from dberror: 1 keeps the engine from showing its own message box, 0 lets it show
    // one. The default of 1 keeps failing statements quiet unless a test asks for the box.
    long answer = 1;
    // The row given to each rowfocuschanged, in order, so tests can check repeated and absent
    // events and not just the final row.
    std::vector<long> focus;
    std::vector<long> retrieved;
    // One entry for each updateend. The first number counts inserted rows and the second updated
    // ones.
    std::vector<std::array<long, 3>> updates;

    // Records before answering, so the entry exists whichever answer the test has set.
    long dberror(long code, const QString& text, const QString& syntax, dw_buffer buffer, long row) override {
        errors.push_back({code, text, syntax, buffer, row});
        return answer;
    }
    void rowfocuschanged(long row) override { focus.push_back(row); }
    void retrieveend(long n) override { retrieved.push_back(n); }
    void updateend(long a, long b, long c) override { updates.push_back({a, b, c}); }
};

// Gives each test a freshly filled database and a store attached to it. The store is still empty
// when the test body starts, so a test that needs rows calls all() first.
class datastore_test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: the script needs the open connection, and the store gets the
        // transaction once the tables exist.
        ASSERT_TRUE(env.connect(t));
        ASSERT_TRUE(test_env::run_script(t, QString::fromUtf8(schema))) << t.sqlerrtext.toStdString();
        dw.settransobject(t);
    }
    // Reads the first column of the first row over the transaction's own connection, so it sees
    // what update() wrote before anything is committed. A failing query or an empty result gives
    // an invalid QVariant, for which isNull() is true.
    QVariant db(const QString& sql) {
        QSqlQuery q(t.database());
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }
    // The range covers both classes. A row whose classid is null is still left out, because a
    // comparison with null is not true in SQL.
    long all() { return dw.retrieve({0, 999999999}); }

    // Members are destroyed in reverse order, so the store goes before the transaction it uses,
    // and the transaction before the environment. Keep this order when adding members.
    test_env env;
    message_box_recorder boxes;
    transaction t;
    recording_store dw{music_object()};
};

// Names are matched without regard to case, and the blanks stored after Blue are gone from the
// value. The computed getrow() gives the number of the row asked for, 2, and not that of the
// current row, 1.
TEST_F(datastore_test, retrieve_makes_row_one_current_and_trims_char_padding) {
    EXPECT_EQ(all(), 3);
    EXPECT_EQ(dw.getrow(), 1);
    EXPECT_EQ(dw.focus, std::vector<long>{1});
    EXPECT_EQ(dw.retrieved, std::vector<long>{3});
    EXPECT_EQ(dw.getitemstring(1, QStringLiteral("MusicName")), nstring(QStringLiteral("Blue")));
    EXPECT_EQ(dw.getitemnumber(1, QStringLiteral("playvolume")), nnumber(80));
    EXPECT_EQ(dw.getitemstring(2, QStringLiteral("compute_1")), nstring(QStringLiteral("2")));
    EXPECT_EQ(dw.retrieve({2, 2}), 1);
    EXPECT_EQ(dw.getitemstring(1, 2), nstring(QStringLiteral("月光")));
    // The second retrieve raises the event again although the current row number was 1 before and
    // after.
    EXPECT_EQ(dw.focus, (std::vector<long>{1, 1}));
    EXPECT_EQ(dw.retrieve({1}), -1);  // a missing argument
    EXPECT_EQ(dw.errors.size(), 1u);
}

// The steps run on one store and each builds on the one before, so moving or adding an entry
// changes the counts of those after it. Rows that are new but untouched are not counted as
// modified, which is why the insert leaves that count at 0.
TEST_F(datastore_test, buffers_and_statuses_follow_each_operation) {
    struct step {
        const char* what;
        std::function<void()> run;
        long rows, filtered, deleted, modified;
    };
    // Filled by the insert step with the new row's number, 4. It stays right for the checks below
    // since they run before the delete step shifts the rows.
    long added = 0;
    // Traced at the filter step: the volumes are 55 (Blue, edited), 70 (月光) and 100 (the new row),
    // so "playvolume > 60" shows two rows and hides one. The modified count stays 2 because it
    // includes the filter buffer. Deleting a row that was only just inserted leaves nothing in the
    // delete buffer, as the database has never seen it.
    const step steps[] = {
        {"retrieve", [&] { all(); }, 3, 0, 0, 0},
        {"insert", [&] { added = dw.insertrow(0); }, 4, 0, 0, 0},
        {"set new row", [&] { dw.setitem(added, QStringLiteral("musicname"), QStringLiteral("新歌")); }, 4, 0,
         0, 1},
        {"set old row", [&] { dw.setitem(1, QStringLiteral("playvolume"), 55); }, 4, 0, 0, 2},
        {"delete", [&] { dw.deleterow(2); }, 3, 0, 1, 2},
        {"filter", [&] { dw.setfilter(QStringLiteral("playvolume > 60")), dw.filter(); }, 2, 1, 1, 2},
        {"unfilter", [&] { dw.setfilter(QString()), dw.filter(); }, 3, 0, 1, 2},
        {"new row deleted", [&] { dw.deleterow(dw.insertrow(0)); }, 3, 0, 1, 2},
        {"discard", [&] { dw.rowsdiscard(1, 1, dw_buffer::delete_buffer); }, 3, 0, 0, 2},
        {"reset update", [&] { dw.resetupdate(); }, 3, 0, 0, 0},
        {"reset", [&] { dw.reset(); }, 0, 0, 0, 0},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(dw.rowcount(), s.rows) << s.what;
        EXPECT_EQ(dw.filteredcount(), s.filtered) << s.what;
        EXPECT_EQ(dw.deletedcount(), s.deleted) << s.what;
        EXPECT_EQ(dw.modifiedcount(), s.modified) << s.what;
        // These extra checks are found by the step's text, so it has to match the entry in the
        // table exactly or they do not run. The last one reads the value as retrieved, 80, next to
        // the edited 55.
        if (std::string(s.what) == "set old row") {
            EXPECT_EQ(dw.getitemstatus(1, QString()), dw_status::data_modified);
            EXPECT_EQ(dw.getitemstatus(1, QStringLiteral("playvolume")), dw_status::data_modified);
            EXPECT_EQ(dw.getitemstatus(1, QStringLiteral("musicname")), dw_status::not_modified);
            EXPECT_EQ(dw.getitemstatus(added, QString()), dw_status::new_modified);
            EXPECT_EQ(dw.getitemnumber(1, QStringLiteral("playvolume"), dw_buffer::primary, true),
                      nnumber(80));
        }
        if (std::string(s.what) == "insert") {
            EXPECT_EQ(dw.getitemstatus(added, QString()), dw_status::new_row);
            EXPECT_EQ(dw.getitemnumber(added, QStringLiteral("playvolume")), nnumber(100));  // initial value
        }
    }
}

// A null is a valid value for any type here and differs from a refusal. Text that reads as a
// number is converted, so "42" is stored as 42, while "abc", an unknown column, a row past the end
// and a computed field each give -1.
TEST_F(datastore_test, items_take_null_and_refuse_values_that_do_not_fit) {
    all();
    EXPECT_EQ(dw.setitem(1, QStringLiteral("musicpath"), std::nullopt), 1);
    EXPECT_EQ(dw.getitemstring(1, QStringLiteral("musicpath")), std::nullopt);
    EXPECT_EQ(dw.setitem(1, QStringLiteral("playvolume"), nlong()), 1);
    EXPECT_EQ(dw.getitemnumber(1, QStringLiteral("playvolume")), std::nullopt);
    EXPECT_EQ(dw.setitem(1, QStringLiteral("playvolume"), QStringLiteral("abc")), -1);
    EXPECT_EQ(dw.setitem(1, QStringLiteral("playvolume"), QStringLiteral("42")), 1);
    // The refused "abc" in between did not stop the next value from being taken.
    EXPECT_EQ(dw.getitemnumber(1, QStringLiteral("playvolume")), nnumber(42));
    EXPECT_EQ(dw.setitem(1, QStringLiteral("nosuch"), 1), -1);
    EXPECT_EQ(dw.setitem(9, QStringLiteral("playvolume"), 1), -1);
    EXPECT_EQ(dw.setitem(1, QStringLiteral("compute_1"), 1), -1);
    EXPECT_TRUE(dw.focus.size() == 1) << "setting items raises no event";
}

// Modification is tracked for each column, so the statement sets playvolume alone and finds the
// row by musicid. If it wrote the whole row, the name read earlier would overwrite the one changed
// in the table.
TEST_F(datastore_test, update_writes_only_what_changed_by_key) {
    all();
    dw.setitem(2, QStringLiteral("playvolume"), 55);
    // Someone else renames the song meanwhile: the update must not write the name back.
    ASSERT_TRUE(t.execute(QStringLiteral("update bc_t_music set musicname = 'renamed' where musicid = 2")));
    EXPECT_EQ(dw.update(), 1);
    EXPECT_EQ(db("select playvolume from bc_t_music where musicid = 2").toInt(), 55);
    EXPECT_EQ(db("select musicname from bc_t_music where musicid = 2").toString(), QStringLiteral("renamed"));
    // A successful update clears the flags, so a second one would have nothing to send.
    EXPECT_EQ(dw.modifiedcount(), 0);
    EXPECT_EQ(dw.updates.back(), (std::array<long, 3>{0, 1, 0}));
}

// Two rows are appended but one is saved: the first has no item set and keeps its new, unmodified
// status. The table therefore goes from 3 songs to 4, and updateend reports one insert.
TEST_F(datastore_test, update_inserts_without_identity_and_skips_rows_holding_only_initial_values) {
    all();
    dw.insertrow(0);  // initial values only: never inserted
    const long r = dw.insertrow(0);
    dw.setitem(r, QStringLiteral("musicname"), QStringLiteral("新歌"));
    dw.setitem(r, QStringLiteral("classid"), 2);
    EXPECT_EQ(dw.update(), 1);
    EXPECT_EQ(db("select count(*) from bc_t_music").toInt(), 4);
    // The volume was not set by the test; the initial 100 went along with the items that were.
    EXPECT_EQ(db("select playvolume from bc_t_music where musicname = '新歌'").toInt(), 100);
    EXPECT_FALSE(db("select musicid from bc_t_music where musicname = '新歌'").isNull());
    EXPECT_EQ(dw.updates.back(), (std::array<long, 3>{1, 0, 0}));
}

// Both ways into the delete buffer end in a DELETE by key: deleterow, and moving rows there from
// the primary buffer. The table goes from 3 songs to 2 and then to 1.
TEST_F(datastore_test, update_deletes_by_key_including_rows_moved_to_the_delete_buffer) {
    all();
    EXPECT_EQ(dw.deleterow(1), 1);
    EXPECT_EQ(dw.update(), 1);
    EXPECT_EQ(db("select count(*) from bc_t_music where musicid = 1").toInt(), 0);
    EXPECT_EQ(db("select count(*) from bc_t_music").toInt(), 2);
    // Class 1 now holds just It's me, so the move below takes a single row.
    dw.retrieve({1, 1});
    EXPECT_EQ(dw.rowsmove(1, dw.rowcount(), dw_buffer::primary, dw, 1, dw_buffer::delete_buffer), 1);
    EXPECT_EQ(dw.rowcount(), 0);
    EXPECT_EQ(dw.deletedcount(), 1);
    EXPECT_EQ(dw.update(), 1);
    EXPECT_EQ(db("select count(*) from bc_t_music").toInt(), 1);
}

// Rows that move to another store arrive there as new and modified, since that store has not read
// them from the table, while the rows it already had keep their status. The target position counts
// the visible rows, whatever is hidden between them.
TEST_F(datastore_test, rowsmove_carries_a_range_into_place_past_filtered_rows) {
    all();  // Blue, It's me, 月光
    datastore other(music_object());
    other.settransobject(t);
    ASSERT_EQ(other.retrieve({1, 2}), 3);
    // It's me has order 1, so it is hidden in the target while the copy moved in from dw stays
    // visible: moving a row does not run the filter again.
    other.setfilter(QStringLiteral("musicorder <> 1"));
    other.filter();  // shows Blue, 月光; It's me is filtered out
    ASSERT_EQ(other.rowcount(), 2);

    // Takes It's me and 月光 out of dw and puts them before row 2 of the target. That gives Blue,
    // It's me, 月光, then the target's own 月光, and leaves dw with Blue.
    ASSERT_EQ(dw.rowsmove(2, 3, dw_buffer::primary, other, 2, dw_buffer::primary), 1);
    auto names = [](const datastore& d) {
        QStringList out;
        for (long r = 1; r <= d.rowcount(); ++r)
            out << *d.getitemstring(r, QStringLiteral("musicname"));
        return out;
    };
    EXPECT_EQ(names(dw), QStringList{QStringLiteral("Blue")});
    EXPECT_EQ(names(other), (QStringList{QStringLiteral("Blue"), QStringLiteral("It's me"),
                                         QStringLiteral("月光"), QStringLiteral("月光")}));
    EXPECT_EQ(other.filteredcount(), 1);
    EXPECT_EQ(other.getitemstatus(2, QString()), dw_status::new_modified);
    EXPECT_EQ(other.getitemstatus(1, QString()), dw_status::not_modified);
    // Back from the filter buffer, then a new row and a retrieved one to the delete buffer: only the
    // retrieved one waits there to be deleted.
    ASSERT_EQ(other.rowsmove(1, 1, dw_buffer::filter, other, 1, dw_buffer::primary), 1);
    EXPECT_EQ(names(other).first(), QStringLiteral("It's me"));
    // Row 2 is Blue, which was retrieved, and row 3 is the It's me that came from dw as new. Only
    // Blue has a row in the table to delete, so the count is 1 although two rows left the list.
    ASSERT_EQ(other.rowsmove(2, 3, dw_buffer::primary, other, 0, dw_buffer::delete_buffer), 1);
    EXPECT_EQ(other.deletedcount(), 1);
    EXPECT_EQ(names(other),
              (QStringList{QStringLiteral("It's me"), QStringLiteral("月光"), QStringLiteral("月光")}));
}

// update() looks through the filter buffer too. Here the edit itself hides the row: 10 is not
// above 20, so Blue moves out of view with its change still unsaved.
TEST_F(datastore_test, update_saves_changed_rows_that_are_filtered_out) {
    all();
    dw.setitem(1, QStringLiteral("playvolume"), 10);
    dw.setfilter(QStringLiteral("playvolume > 20"));
    dw.filter();
    ASSERT_EQ(dw.filteredcount(), 1);
    EXPECT_EQ(dw.update(), 1);
    EXPECT_EQ(db("select playvolume from bc_t_music where musicid = 1").toInt(), 10);
}

// A failed save must leave the change pending, so the user can correct it and save again. The
// error names the buffer and row, and updateend is not raised.
TEST_F(datastore_test, failing_statement_raises_dberror_and_keeps_the_flags) {
    all();
    dw.setitem(2, QStringLiteral("musicname"), std::nullopt);  // the table refuses a null name
    // The first update leaves the flags as they were.
    EXPECT_EQ(dw.update(true, false), -1);
    ASSERT_EQ(dw.errors.size(), 1u);
    EXPECT_EQ(dw.errors[0].buffer, dw_buffer::primary);
    EXPECT_EQ(dw.errors[0].row, 2);
    EXPECT_FALSE(dw.errors[0].text.isEmpty());
    EXPECT_TRUE(dw.errors[0].syntax.startsWith(QStringLiteral("UPDATE bc_t_music SET musicname = ?")));
    EXPECT_EQ(t.sqlcode, nlong(-1));
    EXPECT_EQ(dw.modifiedcount(), 1);
    EXPECT_TRUE(boxes.calls.empty()) << "an answer of 1 keeps the engine's own box away";
    EXPECT_TRUE(dw.updates.empty());

    dw.answer = 0;
    // The same change is still pending, so this sends it again and fails again. With an answer of
    // 0 the engine shows its own box, which must contain the database's text.
    EXPECT_EQ(dw.update(), -1);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, QStringLiteral("数据库错误"));
    EXPECT_TRUE(boxes.last().text.contains(dw.errors.back().text));
}

// A text longer than its column is refused by the save on every engine, in an insert as in an update,
// before anything is sent; one that fits exactly is stored.
TEST_F(datastore_test, a_text_longer_than_its_column_is_refused_by_the_save) {
    // Characters as the database counts them: one outside the basic plane is one.
    const QString face = QString::fromUcs4(U"\U0001F600", 1);
    // One save of a musicpath text, either into a new row or over the first one; saved says
    // whether it should go through.
    struct entry {
        const char* name;
        bool insert;
        QString text;
        bool saved;
    };
    // The column holds 255 characters. 254 plus one letter fits exactly, and the different last
    // letters let each count below find its own row. The last case has 255 characters but 510
    // UTF-16 units in the QString, so a check based on QString::size() would wrongly refuse it.
    const entry cases[] = {
        {"update, one past the column", false, QString(256, QChar(u'歌')), false},
        {"insert, one past the column", true, QString(256, QChar(u'歌')), false},
        {"update, exactly the column", false, QString(254, QChar(u'歌')) + u'u', true},
        {"insert, exactly the column", true, QString(254, QChar(u'歌')) + u'i', true},
        {"insert, the column's length outside the basic plane", true, face.repeated(255), true},
    };
    for (const entry& c : cases) {
        SCOPED_TRACE(c.name);
        // Reads the table again so that the refused edit of the previous case is gone from the
        // store. The counts of errors and modified rows below hold for one case only because both
        // are started afresh.
        all();
        dw.errors.clear();
        const long row = c.insert ? dw.insertrow(0) : 1;
        // musicname may not be null, so without it the insert would fail for a reason other than
        // the length.
        if (c.insert)
            dw.setitem(row, QStringLiteral("musicname"), QStringLiteral("新歌"));
        dw.setitem(row, QStringLiteral("musicpath"), c.text);
        EXPECT_EQ(dw.update(), c.saved ? 1 : -1);
        EXPECT_EQ(t.sqlcode, nlong(c.saved ? 0 : -1));
        // Starts at -1 so that a count which was not filled in cannot pass for the expected 0.
        qint32 stored = -1;
        ASSERT_TRUE(t.select_into("select count(*) from bc_t_music where musicpath = ?", {c.text}, {stored}));
        EXPECT_EQ(stored, c.saved ? 1 : 0);
        if (c.saved)
            continue;
        t.rollback();
        ASSERT_EQ(dw.errors.size(), 1u);
        EXPECT_EQ(dw.errors[0].text,
                  QStringLiteral("musicpath列的内容有256个字符,超过了255个字符,修改未能保存"));
        EXPECT_EQ(dw.modifiedcount(), 1) << "the typed text stays to be shortened";
    }
}

// A long list loading in steps: between them timers run and see the rows so far; it ends whole and in
// order, with its first row current and one retrieveend for all its rows.
class stepped_load_test : public datastore_test {
  protected:
    // Adds 1000 songs to the three of the base fixture, 1003 in all, with orders falling from 4999
    // to 4000. The class is 1 + i % 2, so 500 go to each class and class 2 ends with 501 including
    // 月光.
    void SetUp() override {
        datastore_test::SetUp();
        // Orders falling as the rows go in, so that the sort has work to do.
        ASSERT_TRUE(test_env::run_script(
            t,
            "insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
            "select 'song ' || i, 5000 - i, '/m/' || i || '.mp3', 50, 1 + i % 2 from n"));
        dw_object o = music_object();
        o.sort = QStringLiteral("musicorder A");
        // A step every 256 rows, however fast the machine.
        o.set(QStringLiteral("retrieve.insteps"), QStringLiteral("0"));
        list = std::make_unique<recording_store>(o);
        list->settransobject(t);
        // Runs when the retrieve lets events through between its steps. The list may have been
        // destroyed by an earlier call, which is recorded as -1 instead of being dereferenced.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            seen.push_back(list ? list->rowcount() : -1);
            // The action is taken out of the member before it is run. A retrieve inside the action
            // lets the timer fire again, and it must not start the action a second time; an action
            // may also set the member anew to be called at the next tick.
            if (during)
                std::exchange(during, nullptr)();
        });
        // With an interval of 0 the timer is due at each pass of the event loop, so a step that
        // processes events gives it a turn.
        timer.start(0);
    }
    QTimer timer;
    std::unique_ptr<recording_store> list;
    std::vector<long> seen;
    // A test's one-off action for the next tick; empty once it has been taken.
    std::function<void()> during;
};

// The row counts noted by the timer must include one strictly between 0 and 1003, or the load was
// done in one go. The steps are still a single retrieve to the outside, hence one retrieveend with
// the full count and a list sorted as a whole.
TEST_F(stepped_load_test, timers_run_between_the_steps_and_the_list_ends_whole_and_in_order) {
    EXPECT_EQ(list->retrieve({0, 999999999}), 1003);
    timer.stop();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](long n) { return n > 0 && n < 1003; }))
        << "timers ran while the rows came in";
    EXPECT_EQ(list->retrieved, std::vector<long>{1003});
    EXPECT_EQ(list->getrow(), 1);
    for (long r = 2; r <= list->rowcount(); ++r)
        ASSERT_LE(*list->getitemnumber(r - 1, QStringLiteral("musicorder")),
                  *list->getitemnumber(r, QStringLiteral("musicorder")));
}

// Each action runs inside a retrieve that has not returned yet, and the outer call has to notice
// that its load is over. After a newer retrieve it answers with that one's count, 501 for class 2;
// after a reset 0; after the list is destroyed -1.
TEST_F(stepped_load_test, what_happens_during_a_step_ends_the_load_soundly) {
    struct entry {
        const char* name;
        std::function<void()> action;
        long answer;  // of the retrieve that was under way
        long rows;    // left afterwards; -1: the list is gone
    };
    const entry cases[] = {
        {"a newer retrieve takes its place",
         [this] {
             list->retrieve({2, 2});
         },
         501, 501},
        {"a reset empties it", [this] { list->reset(); }, 0, 0},
        {"its window closes", [this] { list.reset(); }, -1, -1},
    };
    // A copy, because the list that owns the definition may be gone by the time it is needed to
    // build another.
    const dw_object o = list->dataobject();
    for (const entry& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new list after a case that destroyed it, so such a case may stand anywhere in
        // the table.
        if (!list) {
            list = std::make_unique<recording_store>(o);
            list->settransobject(t);
        }
        during = c.action;
        // In the last case the object is deleted while this call is still running on it, so the
        // engine may not touch its members after the step. The check below looks only at the
        // pointer, which the action has cleared.
        EXPECT_EQ(list.get()->retrieve({0, 999999999}), c.answer);
        EXPECT_FALSE(during) << "the action ran during the load";
        if (c.rows < 0) {
            EXPECT_EQ(list, nullptr);
            continue;
        }
        EXPECT_EQ(list->rowcount(), c.rows);
        EXPECT_TRUE(list->errors.empty());
    }
}

// The rows of a list, every column, in the list's order.
std::vector<QVariantList> rows_of(const datastore& d) {
    std::vector<QVariantList> out;
    for (long r = 1; r <= d.rowcount(); ++r) {
        QVariantList row;
        for (int c = 1; c <= int(d.dataobject().columns.size()); ++c)
            row << d.getitem(r, c);
        out.push_back(row);
    }
    return out;
}

// A list read in steps holds what one statement reads: by ranges of its key (far apart and below
// zero, too), or whole when its SELECT orders the rows itself.
void expect_steps_read_what_one_statement_reads(transaction& t) {
    // No song has class 5, so that case checks an empty result: it still ends with one
    // retrieveend, for 0 rows.
    const struct {
        const char* name;
        QVariantList arguments;
        const char* order;  // of the SELECT itself; the list then sorts nothing
    } cases[] = {
        {"every song", {0, 999999999}, nullptr},
        {"one class", {2, 2}, nullptr},
        {"no song", {5, 5}, nullptr},
        {"a SELECT that orders its own rows", {0, 999999999}, " ORDER BY musicpath DESC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dw_object o = music_object();
        // With an ORDER BY in the SELECT the list's own sort is left empty; otherwise it would
        // rearrange the rows and hide a wrong reading order.
        o.sort = c.order ? QString() : QStringLiteral("musicorder A");
        if (c.order)
            o.select += QString::fromLatin1(c.order);
        // Has to be built before the stepping attribute is set on the definition, or both lists
        // would load in steps and the comparison would show nothing.
        recording_store whole(o);
        o.set(QStringLiteral("retrieve.insteps"), QStringLiteral("0"));
        recording_store stepped(o);
        for (recording_store* d : {&whole, &stepped})
            d->settransobject(t);
        const long n = whole.retrieve(c.arguments);
        EXPECT_EQ(stepped.retrieve(c.arguments), n);
        EXPECT_EQ(rows_of(stepped), rows_of(whole));
        EXPECT_EQ(stepped.retrieved, std::vector<long>{n});
        EXPECT_TRUE(stepped.errors.empty());
    }
}

// Makes the key range very uneven: 1001 to 1003 become 1001000000 to 1003000000, and 10 becomes
// -7. Ranges counted up from 1, or taken to be densely filled, would miss rows or come up nearly
// empty.
TEST_F(stepped_load_test, read_by_ranges_of_its_key_the_list_holds_what_one_statement_reads) {
    timer.stop();
    ASSERT_TRUE(test_env::run_script(t,
                                     "update bc_t_music set musicid = musicid * 1000000 where musicid > 1000;"
                                     "update bc_t_music set musicid = -7 where musicid = 10"));
    expect_steps_read_what_one_statement_reads(t);
}

TEST(stepped_load_postgres, read_by_ranges_of_its_key_the_list_holds_what_one_statement_reads) {
    test_env env;
    private_postgres server;
    START_PRIVATE_POSTGRES(server);
    transaction t;
    ASSERT_TRUE(server.connect(t, QStringLiteral("TolvaneSteppedLoad"))) << t.sqlerrtext.toStdString();
    // The shared script uses SQLite's autoincrement, so the tables are created separately here.
    // The keys are spread as in the SQLite test: 998 to 1000 become 998000000 to 1000000000, which
    // still fits a 32-bit integer column.
    ASSERT_TRUE(test_env::run_script(
        t,
        "create table bc_t_musicclass (classid integer primary key, classname varchar(50) not null, "
        "classorder integer);"
        "create table bc_t_music (musicid integer not null primary key, musicname varchar(100) not null, "
        "musicorder integer, musicpath varchar(255), playvolume integer, classid integer);"
        "insert into bc_t_music select i, 'song ' || i, 5000 - i, '/m/' || i || '.mp3', 50, 1 + i % 2 "
        "from generate_series(1, 1000) i;"
        "update bc_t_music set musicid = musicid * 1000000 where musicid > 997;"
        "update bc_t_music set musicid = -7 where musicid = 10"))
        << t.sqlerrtext.toStdString();
    // Ends the transaction that created and filled the tables before the lists start reading.
    ASSERT_TRUE(t.commit());
    expect_steps_read_what_one_statement_reads(t);
    t.disconnect();
}

// Shows that later rows are fetched by later statements. The deleted song has the highest key,
// 1003, so it lies in a part not read yet when it goes, and the load ends with 1002 rows.
TEST_F(stepped_load_test, no_statement_reads_the_whole_list_so_a_song_gone_meanwhile_is_not_listed) {
    // Once the first rows are in, the last song goes: a statement that read the whole list at once would
    // still hand it over.
    std::function<void()> remove_last = [&] {
        if (list->rowcount() == 0) {
            during = remove_last;
            return;
        }
        EXPECT_TRUE(t.execute(QStringLiteral("delete from bc_t_music where musicid = 1003")));
        EXPECT_TRUE(t.commit());
    };
    during = remove_last;
    EXPECT_EQ(list->retrieve({0, 999999999}), 1002);
    // The action really got past its wait for the first rows; if it had kept setting itself up
    // again, the member would still be filled.
    EXPECT_FALSE(during);
    EXPECT_EQ(list->find(QStringLiteral("musicid = 1003"), 1, list->rowcount()), 0);
    EXPECT_TRUE(list->errors.empty());
}

// The content column is not in the SELECT: the engine computes it from the row's other columns
// after reading them. That must not mark the row as modified, or a plain retrieve would leave
// changes to save.
TEST_F(datastore_test, a_derived_column_is_worked_out_as_each_row_is_read_and_read_again) {
    dw_object o = music_object();
    o.add_column({.name = QStringLiteral("content"),
                  .type = QStringLiteral("char(400)"),
                  .derived = QStringLiteral(
                      "if(isnull(musicname), '', musicname) + if(isnull(musicpath), '', musicpath)")});
    recording_store list(o);
    list.settransobject(t);
    ASSERT_TRUE(t.execute(QStringLiteral("update bc_t_music set musicpath = null where musicid = 3")));
    ASSERT_EQ(list.retrieve({0, 999999999}), 3);
    const auto content = [&](long row) {
        return list.getitemstring(row, QStringLiteral("content")).value_or(QStringLiteral("(null)"));
    };
    EXPECT_EQ(content(1), QStringLiteral("Blue/m/blue.mp3"));
    EXPECT_EQ(content(3), QStringLiteral("月光")) << "a missing part counts as empty";
    EXPECT_EQ(list.getitemstatus(1, QString()), dw_status::not_modified);
    ASSERT_TRUE(t.execute(QStringLiteral("update bc_t_music set musicname = '晴天' where musicid = 3")));
    // Reading the row again has to compute the column again as well, otherwise it would still show
    // the old name 月光.
    ASSERT_EQ(list.reselectrow(3), 1);
    EXPECT_EQ(content(3), QStringLiteral("晴天"));
    EXPECT_EQ(list.modifiedcount(), 0);
}

// An UPDATE that matches no row is no error to the database, so the engine has to look at the
// number of rows affected. It reports this case itself, with code -3, and does not claim a save
// that did not happen.
TEST_F(datastore_test, a_row_gone_since_retrieve_is_not_reported_as_saved) {
    all();
    ASSERT_TRUE(t.execute(QStringLiteral("delete from bc_t_music where musicid = 1")));
    dw.setitem(1, QStringLiteral("playvolume"), 1);
    EXPECT_EQ(dw.update(), -1);
    ASSERT_EQ(dw.errors.size(), 1u);
    EXPECT_EQ(dw.errors[0].code, -3);
}

// Each case sorts the order the previous one left, so the sequence of the table matters. Sorting
// by level descending starts from "aedcb": a and e (5) come first, then b (2), then d before c
// (both 1), giving "aebdc".
TEST_F(datastore_test, sort_is_stable_and_takes_the_runtimes_criteria) {
    // This definition has neither SELECT nor update table; the rows come from insertrow alone and
    // no transaction is needed.
    dw_object o(QStringLiteral("bc_d_brow_bclist"));
    o.add_column({.name = QStringLiteral("bctime"), .type = QStringLiteral("time")});
    o.add_column({.name = QStringLiteral("bctopic"), .type = QStringLiteral("char(50)")});
    o.add_column({.name = QStringLiteral("taskid"), .type = QStringLiteral("long")});
    o.add_column({.name = QStringLiteral("tasklevel"), .type = QStringLiteral("long")});
    datastore list(o);
    const struct {
        QTime time;
        const char* topic;
        int id, level;
    } rows[] = {{QTime(12, 0), "b", 7, 2},
                {QTime(9, 0), "a", 3, 5},
                {QTime(12, 0), "c", 5, 1},
                {QTime(12, 0), "d", 4, 1},
                {QTime(9, 0), "e", 9, 5}};
    for (const auto& r : rows) {
        const long n = list.insertrow(0);
        list.setitem(n, 1, r.time);
        list.setitem(n, 2, QString::fromLatin1(r.topic));
        list.setitem(n, 3, r.id);
        list.setitem(n, 4, r.level);
    }
    auto topics = [&] {
        QString s;
        for (long i = 1; i <= list.rowcount(); ++i)
            s += *list.getitemstring(i, 2);
        return s;
    };
    const struct {
        const char* criteria;
        const char* order;
    } cases[] = {
        {"BCTime asc,TaskLevel asc,TaskID asc", "aedcb"},
        {"bctime A", "aedcb"},  // equal keys keep the order they had
        {"tasklevel D", "aebdc"},
        {"#2 D", "edcba"},
        {"string(bctime,'hh:mm') + bctopic A", "aebcd"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(list.setsort(QString::fromLatin1(c.criteria)), 1) << c.criteria;
        ASSERT_EQ(list.sort(), 1);
        EXPECT_EQ(topics(), QString::fromLatin1(c.order)) << c.criteria;
    }
    // A criterion that cannot be parsed is refused and the one set before it stays in force.
    EXPECT_EQ(list.setsort(QStringLiteral("nosuch A")), -1);
    EXPECT_EQ(list.describe(QStringLiteral("DataWindow.Table.Sort")),
              QStringLiteral("string(bctime,'hh:mm') + bctopic A"));
}

// The filter is set before there are any rows and is applied by the retrieve, whose answer counts
// the visible rows: 2, with one filtered.
TEST_F(datastore_test, filter_persists_across_retrieve_and_rows_return_in_place) {
    ASSERT_EQ(dw.setfilter(QStringLiteral("classid = 1")), 1);
    EXPECT_EQ(dw.filter(), 1);
    EXPECT_EQ(all(), 2);
    EXPECT_EQ(dw.filteredcount(), 1);
    // Each filter is tried on all rows, hidden ones included, so changing it needs no new
    // retrieve. Blue and It's me start with a capital letter and match.
    EXPECT_EQ(dw.setfilter(QStringLiteral("match(musicname, '^[A-Z]')")), 1);
    dw.filter();
    EXPECT_EQ(dw.rowcount(), 2);
    EXPECT_EQ(dw.setfilter(QStringLiteral("match(musicname, '[')")), 1);  // a bad pattern matches nothing
    dw.filter();
    EXPECT_EQ(dw.rowcount(), 0);
    EXPECT_EQ(dw.getrow(), 0);
    // An empty expression brings back the hidden rows, and 月光 is third again, not appended in the
    // order of its return.
    dw.setfilter(QString());
    dw.filter();
    ASSERT_EQ(dw.rowcount(), 3);
    EXPECT_EQ(*dw.getitemstring(3, QStringLiteral("musicname")), QStringLiteral("月光"));
    // The unclosed quote makes the expression unreadable, which setfilter reports at once, without
    // waiting for filter().
    EXPECT_EQ(dw.setfilter(QStringLiteral("musicname = 'x")), -1);
}

// Three kinds of answer: a row number, 0 when nothing in the range matches, and -1 when the
// expression cannot be read. A start beyond the end row searches backwards, and an end past the
// last row is accepted.
TEST_F(datastore_test, find_searches_a_range_either_way) {
    all();
    // literal() quotes the apostrophe in the name. Put in as it stands, it ends the string early,
    // which is the -1 further down.
    const QString its = QStringLiteral("musicname = ") + dw_expression::literal(QStringLiteral("It's me"));
    EXPECT_EQ(dw.find(its, 1, dw.rowcount() + 1), 2);
    EXPECT_EQ(dw.find(its, 3, dw.rowcount()), 0);
    EXPECT_EQ(dw.find(QStringLiteral("playvolume > 0"), 3, 1), 3);
    // Like ignores case: %U% finds the small u in Blue.
    EXPECT_EQ(dw.find(QStringLiteral("MusicName Like '%U%'"), 1, 99), 1);
    EXPECT_EQ(dw.find(QStringLiteral("MusicName Like '%光'"), 2, 99), 3);
    EXPECT_EQ(dw.find(QStringLiteral("musicname = 'It's me'"), 1, 3), -1);
    EXPECT_EQ(dw.find(QStringLiteral("playvolume > 0"), 9, 12), 0);
}

// Each computed field is parsed the first time another one asks for it, while the outer one is being
// evaluated; the searches in between are many distinct texts, as a search box sends them.
TEST(datastore_expressions, chained_computed_fields_hold_while_the_cache_grows_and_starts_afresh) {
    test_env env;
    transaction t;
    ASSERT_TRUE(env.connect(t));
    ASSERT_TRUE(test_env::run_script(t, QString::fromUtf8(schema))) << t.sqlerrtext.toStdString();
    dw_object o = music_object();
    constexpr int chain = 20;
    // Each field adds 1 to the next and the last adds 1 to musicorder, so c1 is musicorder + 20.
    // For 月光 that is 2 + 20 = 22, and for It's me 1 + 20 = 21.
    for (int i = 1; i <= chain; ++i) {
        const QString next = i < chain ? QStringLiteral("c%1").arg(i + 1) : QStringLiteral("musicorder");
        o.add_compute(QStringLiteral("c%1").arg(i), dw_band::detail, {4, 4, 128, 64},
                      next + QStringLiteral(" + 1"));
    }
    datastore dw(o);
    dw.settransobject(t);
    ASSERT_EQ(dw.retrieve({0, 999999999}), 3);
    // Runs on across both rounds so that no search text is repeated: x0 to x39, then x40 to x339.
    // A repeated text would not add a new expression.
    int searched = 0;
    for (const int searches : {40, 300}) {
        for (int i = 0; i < searches; ++i)
            EXPECT_EQ(dw.find(QStringLiteral("musicname = 'x%1'").arg(searched++), 1, 3), 0);
        EXPECT_EQ(dw.find(QStringLiteral("c1 = %1").arg(2 + chain), 1, 3), 3);
        EXPECT_EQ(dw.getitemnumber(2, QStringLiteral("c1")), nnumber(1 + chain));
    }
}

// The calls run in order on one store and many depend on earlier ones: the bitmap must be created
// before it is described, and the type of compute_1 follows the expression set last. An empty
// answer from modify means success; "!" from describe means there is no such object or attribute.
TEST_F(datastore_test, describe_and_modify_answer_the_strings_the_lists_use) {
    all();
    struct call {
        bool modify;
        const char* text;
        const char* answer;
    };
    // A value with a tab in it holds a fixed part and then an expression that is worked out when
    // the attribute is asked for. Several names in one describe give their answers separated by
    // line breaks, and ~' stands for a quote inside a quoted value.
    const call calls[] = {
        {true, "DataWindow.ReadOnly = yes ", ""},
        {false, "DataWindow.ReadOnly", "yes"},
        {true, "DataWindow.ReadOnly = no ", ""},
        {false, "DataWindow.ReadOnly", "no"},
        {true,
         "DataWindow.Detail.Color= '536870912\tif(mod(getrow(),2)=0,rgb(236,236,230),rgb(255,255,255))'", ""},
        {false, "DataWindow.Objects", "musicname_t\tcompute_1\tmusicname"},
        {false, "musicname.type", "column"},
        {false, "compute_1.type", "compute"},
        {false, "musicname_t.type", "text"},
        {true, "musicname.background.mode='1'", ""},
        {false, "musicname.background.mode", "1"},
        {false, "DataWindow.Column.Count", "6"},
        {false, "#2.Name", "musicname"},
        {false, "musicname.Tag", "T"},
        {false, "musicpath.Tag", "?"},
        {false, "musicname.Coltype", "char(100)"},
        {false, "musicid.coltype", "long"},
        {false, "compute_1.coltype", "long"},
        {true, "compute_1.expression='musicname'", ""},
        {false, "compute_1.coltype", "char(100)"},
        {true, "compute_1.expression='string(musicid) + musicname'", ""},
        {false, "compute_1.coltype", "char(255)"},
        {true, "compute_1.expression='musicid / 2'", ""},
        {false, "compute_1.coltype", "number"},
        {true, "compute_1.expression='getrow()'", ""},
        {false, "musicname_t.text", "歌曲名称"},
        {false, "musicname_t.Text", "歌曲名称"},
        {false, "musicname.Text", "!"},
        {false, "musicname_t.Band", "header"},
        {false, "compute_1.Band", "detail"},
        {false, "musicname_t.X", "146"},
        {false, "musicname_t.Width", "600"},
        {false, "musicname_t.X musicname_t.Width", "146\n600"},
        {true, "DESTROY p_", "?"},
        {true,
         "create bitmap(band=foreground filename=\"res\\down.bmp\"  "
         "x=\"676\tInteger(describe('musicname.X')) + "
         "(Integer(describe('musicname.Width')) - 70)\" y=\"24\"  height=\"33\" width=\"51\" border=\"0\" "
         "name=p_musicname visible=\"1\")",
         ""},
        {false, "p_musicname.type", "bitmap"},
        {false, "p_musicname.Band", "foreground"},
        {false, "p_musicname.filename", "res\\down.bmp"},
        {true, "p_musicname.filename = \"res\\up.bmp\"", ""},
        {false, "p_musicname.filename", "res\\up.bmp"},
        {true, "DESTROY p_musicname", ""},
        {false, "p_musicname.type", "!"},
        {false, "nosuch.x", "!"},
        {false, "datawindow.nosuch", "!"},
        {true, "musicname_t.nosuch='1'", "?"},
        {true, "compute_1.expression='bad('", "?"},
        {true, "garbage", "?"},
        {true, "musicname_t.text='~'曲名~''", ""},
        {false, "musicname_t.text", "'曲名'"},
    };
    for (const auto& c : calls) {
        const QString text = QString::fromUtf8(c.text);
        const QString answer = c.modify ? dw.modify(text) : dw.describe(text);
        // "?" as the expected answer asks just for some text, whichever of the two calls is made,
        // so the wording of errors is not pinned down.
        if (std::string(c.answer) == "?")
            EXPECT_FALSE(answer.isEmpty()) << c.text;  // an error text
        else
            EXPECT_EQ(answer, QString::fromUtf8(c.answer)) << c.text;
    }
    // Colours are numbers with red lowest: 236 + 236 * 256 + 230 * 65536 = 15133932 for the even
    // row, and white, 16777215, for the odd one.
    EXPECT_EQ(dw.object_attr(QStringLiteral("detail.color"), 2), QStringLiteral("15133932"));
    EXPECT_EQ(dw.object_attr(QStringLiteral("detail.color"), 1), QStringLiteral("16777215"));
}

// The expression gives 146 + (600 - 70) = 676, the same as the fixed part before the tab. Only the
// second check, after the width becomes 800, tells them apart: 146 + (800 - 70) = 876.
TEST_F(datastore_test, expression_valued_attribute_follows_the_objects_it_describes) {
    dw.modify(
        QStringLiteral("create bitmap(band=foreground filename=\"res\\down.bmp\" "
                       "x=\"676\tInteger(describe('musicname.X')) + "
                       "(Integer(describe('musicname.Width')) - 70)\" name=p_musicname)"));
    const int item = dw.dataobject().find_item(QStringLiteral("p_musicname"));
    EXPECT_EQ(dw.item_attr(item, QStringLiteral("x"), 0), QStringLiteral("676"));
    EXPECT_EQ(dw.modify(QStringLiteral("musicname.Width=800")), QString());
    EXPECT_EQ(dw.item_attr(item, QStringLiteral("x"), 0), QStringLiteral("876"));
}

// Describe hands back the SELECT with its :al_beg and :al_end markers, so a caller can add a
// condition and the arguments still work. The added condition keeps Blue (80) and 月光 (70).
TEST_F(datastore_test, the_stored_select_can_be_read_and_replaced) {
    const QString stored = dw.describe(QStringLiteral("datawindow.Table.SQLSelect"));
    EXPECT_EQ(stored, dw.dataobject().select);
    const QString spliced = stored + QStringLiteral("  and   (playvolume > 60)  ");
    EXPECT_EQ(dw.modify(QStringLiteral("datawindow.table.select = \"") + spliced + QLatin1Char('"')),
              QString());
    EXPECT_EQ(all(), 2);
    // The inner double quotes end the quoted value early, so the text after them is not valid and
    // modify answers with an error.
    EXPECT_FALSE(dw.modify(QStringLiteral("datawindow.table.select = \"") + stored +
                           QStringLiteral(" AND musicname <> \"x\"\""))
                     .isEmpty());
    // Puts the first SELECT back, without the volume condition, so that all three songs are
    // retrieved again.
    dw.modify(QStringLiteral("datawindow.table.select = \"") + stored + QLatin1Char('"'));
    EXPECT_EQ(all(), 3);
}

// Sharing gives the view the same buffers, not a copy: edits, sorting and deletion show on both
// sides, with statuses and delete buffer. When sharing ends, the rows stay with the store that
// lent them and the view is empty.
TEST_F(datastore_test, shared_rows_are_one_set_for_every_view) {
    all();
    recording_store view(music_object());
    ASSERT_EQ(dw.sharedata(view), 1);
    EXPECT_EQ(view.rowcount(), 3);
    EXPECT_EQ(view.getrow(), 1);
    view.setitem(2, QStringLiteral("playvolume"), 5);
    EXPECT_EQ(dw.getitemnumber(2, QStringLiteral("playvolume")), nnumber(5));
    EXPECT_EQ(dw.getitemstatus(2, QString()), dw_status::data_modified);
    dw.setsort(QStringLiteral("musicorder A"));
    dw.sort();
    // It's me has the lowest musicorder, 1, so sorting through dw puts it first in the view. Blue,
    // with order 3, is now row 3 and is the one deleted next.
    EXPECT_EQ(*view.getitemstring(1, QStringLiteral("musicname")), QStringLiteral("It's me"));
    view.deleterow(3);
    EXPECT_EQ(dw.rowcount(), 2);
    EXPECT_EQ(dw.deletedcount(), 1);
    EXPECT_EQ(dw.sharedataoff(), 1);
    EXPECT_EQ(view.rowcount(), 0);
    EXPECT_EQ(dw.rowcount(), 2);
    EXPECT_EQ(dw.modifiedcount(), 1);
    // A store with different columns cannot show the same rows, so sharing is refused.
    dw_object other(QStringLiteral("other"));
    other.add_column({.name = QStringLiteral("x")});
    datastore mismatch(other);
    EXPECT_EQ(dw.sharedata(mismatch), -1);
}

// Unlike sharing, this gives independent buffers: the copy keeps changes, original values and
// deleted rows, but a later edit in it does not reach the source.
TEST_F(datastore_test, a_copy_carries_definition_rows_and_statuses) {
    all();
    dw.setitem(1, QStringLiteral("playvolume"), 1);
    dw.deleterow(3);
    // Changed after construction, to show that the copy takes the definition as it is now.
    dw.modify(QStringLiteral("musicname_t.text='copied'"));
    datastore copy;
    ASSERT_EQ(copy.copy_from(dw), 1);
    EXPECT_EQ(copy.describe(QStringLiteral("musicname_t.text")), QStringLiteral("copied"));
    EXPECT_EQ(copy.rowcount(), 2);
    EXPECT_EQ(copy.deletedcount(), 1);
    EXPECT_EQ(copy.getitemstatus(1, QString()), dw_status::data_modified);
    EXPECT_EQ(copy.getitemnumber(1, QStringLiteral("playvolume"), dw_buffer::primary, true), nnumber(80));
    copy.setitem(2, QStringLiteral("playvolume"), 2);
    EXPECT_EQ(dw.getitemstatus(2, QString()), dw_status::not_modified);
    // The definition places no column but musicname, so there is no item to give a text for this
    // one.
    EXPECT_EQ(copy.item_text(1, copy.dataobject().item_of_column(5)), QString());
}

// One retrieve on the parent fills the child as well, over the same transaction. A column without
// a drop-down and an unknown column both give a null child, so callers have to check.
TEST_F(datastore_test, drop_down_child_is_retrieved_with_its_parent_and_shows_names) {
    all();
    datastore* child = dw.getchild(QStringLiteral("classid"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->rowcount(), 2);
    // Here the column is counted from 0, so 5 is classid, whereas getitem counts from 1 and would
    // call it 6.
    EXPECT_EQ(dw.column_text(5, dw.getitem(3, QStringLiteral("classid"))), QStringLiteral("古典"));
    EXPECT_EQ(dw.getchild(QStringLiteral("musicname")), nullptr);
    EXPECT_EQ(dw.getchild(QStringLiteral("nosuch")), nullptr);
}

// The row is read again as a whole: the edit that was not saved is dropped along with the old
// volume, and the row counts as unmodified. If it is gone from the table, the answer is -1.
TEST_F(datastore_test, reselectrow_reads_one_row_again_by_key) {
    all();
    dw.setitem(1, QStringLiteral("musicpath"), QStringLiteral("local edit"));
    ASSERT_TRUE(t.execute(QStringLiteral("update bc_t_music set playvolume = 33 where musicid = 1")));
    EXPECT_EQ(dw.reselectrow(1), 1);
    EXPECT_EQ(dw.getitemnumber(1, QStringLiteral("playvolume")), nnumber(33));
    EXPECT_EQ(dw.getitemstring(1, QStringLiteral("musicpath")), nstring(QStringLiteral("/m/blue.mp3")));
    EXPECT_EQ(dw.getitemstatus(1, QString()), dw_status::not_modified);
    ASSERT_TRUE(t.execute(QStringLiteral("delete from bc_t_music where musicid = 2")));
    EXPECT_EQ(dw.reselectrow(2), -1);
}

// scrolltorow limits a number that is too high to the last row, while setrow refuses one that does
// not exist. rowfocuschanged is raised when the current row changes, so setrow(3) on row 3 adds
// nothing.
TEST_F(datastore_test, current_row_moves_as_the_runtime_does) {
    all();
    dw.focus.clear();
    EXPECT_EQ(dw.scrolltorow(99), 1);
    EXPECT_EQ(dw.getrow(), 3);
    EXPECT_EQ(dw.setrow(3), 1);
    EXPECT_EQ(dw.setrow(0), -1);
    EXPECT_EQ(dw.focus, std::vector<long>{3}) << "no event for the row that is already current";
    dw.deleterow(3);
    EXPECT_EQ(dw.getrow(), 2);
    // Row 0 stands for all rows here. In getselectedrow it means to start before the first row, so
    // the answer is the first selected one, row 2.
    dw.selectrow(0, true);
    dw.selectrow(1, false);
    EXPECT_FALSE(dw.isselected(1));
    EXPECT_TRUE(dw.isselected(2));
    EXPECT_EQ(dw.getselectedrow(0), 2);

    // When the last row goes, the focus moves to no row, and that is raised too.
    dw.focus.clear();
    dw.deleterow(2);
    dw.deleterow(1);
    EXPECT_EQ(dw.focus, (std::vector<long>{1, 0}));
    all();
    dw.focus.clear();
    // Moving three rows away at once raises one event, for the final state, and not one for each
    // row.
    dw.rowsmove(1, 3, dw_buffer::primary, dw, 1, dw_buffer::delete_buffer);
    EXPECT_EQ(dw.getrow(), 0);
    EXPECT_EQ(dw.focus, std::vector<long>{0});
}

// Both ends of a task's period count. If dates were compared as text, a bare 2014-06-13 would sort
// before the same day with a time after it, and the task starting that day would be missed; hence
// the argument goes in as a timestamp.
TEST_F(datastore_test, date_arguments_bind_as_timestamps) {
    ASSERT_TRUE(test_env::run_script(t, QStringLiteral("create table bc_t_playtask (taskid integer primary "
                                                       "key, taskname varchar(50), taskbegdate timestamp, "
                                                       "taskenddate timestamp, taskbegtime timestamp)")));
    dw_object o(QStringLiteral("bc_d_ds_playtask_today"));
    o.select = QStringLiteral(
        "SELECT taskid, taskname, taskbegdate, taskenddate, taskbegtime FROM bc_t_playtask "
        "WHERE taskid > 0 AND :adt_today >= taskbegdate AND :adt_today <= taskenddate");
    // The SELECT names this argument twice, but retrieve takes one value for it.
    o.arguments = {{QStringLiteral("adt_today"), QStringLiteral("date")}};
    o.update_table = QStringLiteral("bc_t_playtask");
    // Not an identity, so the number set by the test is written by the INSERT.
    o.add_column(
        {.name = QStringLiteral("taskid"), .type = QStringLiteral("long"), .key = true, .update = true});
    o.add_column({.name = QStringLiteral("taskname"), .type = QStringLiteral("char(50)"), .update = true});
    o.add_column({.name = QStringLiteral("taskbegdate"), .type = QStringLiteral("datetime"), .update = true});
    o.add_column({.name = QStringLiteral("taskenddate"), .type = QStringLiteral("datetime"), .update = true});
    o.add_column({.name = QStringLiteral("taskbegtime"), .type = QStringLiteral("datetime"), .update = true});
    datastore tasks(o);
    tasks.settransobject(t);
    const struct {
        int id;
        QDate beg, end;
    } rows[] = {{1, QDate(2014, 6, 1), QDate(2014, 6, 12)}, {2, QDate(2014, 6, 13), QDate(2014, 6, 20)}};
    for (const auto& r : rows) {
        const long n = tasks.insertrow(0);
        tasks.setitem(n, QStringLiteral("taskid"), r.id);
        tasks.setitem(n, QStringLiteral("taskbegdate"), QDateTime(r.beg, QTime(0, 0)));
        tasks.setitem(n, QStringLiteral("taskenddate"), QDateTime(r.end, QTime(0, 0)));
        // A time without a date put into a datetime column gets the date 1900-01-01, which is what
        // comes back below.
        tasks.setitem(n, QStringLiteral("taskbegtime"), QTime(8, 30));
    }
    ASSERT_EQ(tasks.update(), 1);
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(tasks.retrieve({QDate(2014, 6, 12)}), 1);
    EXPECT_EQ(tasks.getitemnumber(1, QStringLiteral("taskid")), nnumber(1));
    EXPECT_EQ(tasks.getitemdatetime(1, QStringLiteral("taskbegtime")),
              ndatetime(QDateTime(QDate(1900, 1, 1), QTime(8, 30))));
    EXPECT_EQ(tasks.retrieve({QDate(2014, 6, 13)}), 1);
    EXPECT_EQ(tasks.getitemnumber(1, QStringLiteral("taskid")), nnumber(2));
    EXPECT_EQ(tasks.retrieve({QDate(2014, 7, 1)}), 0);
}

// No transaction is attached to this store. Both calls must fail and raise dberror, so that a
// caller does not take an empty list or an unsaved row for success.
TEST_F(datastore_test, without_a_connection_nothing_is_reported_as_done) {
    recording_store lonely(music_object());
    EXPECT_EQ(lonely.retrieve({0, 9}), -1);
    EXPECT_EQ(lonely.errors.size(), 1u);
    // Gives update something to send; the row needs a value set, since untouched new rows are
    // skipped.
    lonely.insertrow(0);
    lonely.setitem(1, QStringLiteral("musicname"), QStringLiteral("x"));
    EXPECT_EQ(lonely.update(), -1);
    EXPECT_EQ(lonely.errors.size(), 2u);
}

}  // namespace

namespace {

// Something that keeps results worked out from the rows can compare revisions to see if they are
// out of date. The check is that the number differs, not by how much. Selection and current row
// leave it alone because they change neither values nor order.
TEST_F(datastore_test, the_revision_moves_with_every_change_of_values_rows_or_order_and_not_with_the_highlight) {
    ASSERT_EQ(all(), 3);
    const struct {
        const char* what;
        std::function<void()> change;
        bool moves;
    } steps[] = {
        {"a value", [&] { dw.setitem(1, QStringLiteral("playvolume"), 10); }, true},
        {"a new row", [&] { dw.insertrow(0); }, true},
        {"a deleted row", [&] { dw.deleterow(4); }, true},
        {"the order", [&] { dw.setsort(QStringLiteral("musicname desc")); dw.sort(); }, true},
        {"a filter", [&] { dw.setfilter(QStringLiteral("playvolume > 60")); dw.filter(); }, true},
        {"a retrieve", [&] { all(); }, true},
        {"the highlight", [&] { dw.selectrow(1, true); dw.selectrow(0, false); }, false},
        {"the current row", [&] { dw.setrow(2); }, false},
        {"a reset", [&] { dw.reset(); }, true},
    };
    for (const auto& s : steps) {
        // Taken anew for each step, so one step's change cannot count for the next.
        const quint64 before = dw.revision();
        s.change();
        EXPECT_EQ(dw.revision() != before, s.moves) << s.what;
    }
}

}  // namespace
