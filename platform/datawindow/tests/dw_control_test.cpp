/*
 * Drives a dw_control inside a real window with simulated keys, clicks, pastes and drops, and
 * checks what reaches its rows, its events and the database. The fixture connects a transaction to
 * a test database, fills it from the schema script and hands it to the control. Each test then
 * sets a DataWindow definition, usually shows the window, and retrieves or inserts rows. Input
 * goes to whichever editor has the focus, so a test asks for the focused widget again after a move
 * between columns. A recording subclass keeps the events raised and can refuse entries.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>
#include <QTextCursor>

#include "platform/datawindow/dw_control.h"
#include "platform/datawindow/time_field.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/nullable.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

// The tasks ascend by time, so sorting on tasktime puts task n on row n: 08:00, 08:45, 12:00. Only
// task 2 has lingtype 1 and voice 2, so its texts differ from those of the other two rows. Several
// tests expect these texts and values, and a change to a row here changes what they must expect.
const char* const schema = R"(
create table bc_t_vs (vsid integer primary key, vsname varchar(50), engineid integer, vsspeed integer,
  vsvolume integer, sysflag integer);
insert into bc_t_vs values (1, '标准女声', 1, 0, 100, 1);
insert into bc_t_vs values (2, '标准男声', 2, 0, 100, 1);
create table bc_t_lingtask (taskid integer primary key, taskname varchar(50), lingtype integer,
  tasktime timestamp, week1flag integer, vsid integer);
insert into bc_t_lingtask values (1, '上课', 0, '1900-01-01 08:00:00', 1, 1);
insert into bc_t_lingtask values (2, '下课', 1, '1900-01-01 08:45:00', 0, 2);
insert into bc_t_lingtask values (3, '午休', 0, '1900-01-01 12:00:00', 1, 1);
)";

// Each pair holds the text shown and the value stored: with {连续铃声, 0} the user reads the words
// while the row holds 0.
dw_object::editing code_table(std::vector<dw_object::code> values) {
    dw_object::editing e;
    e.style = dw_edit_style::ddlb;
    e.values = std::move(values);
    return e;
}

dw_object::editing check_box(const QString& text) {
    dw_object::editing e;
    e.style = dw_edit_style::checkbox;
    e.checkbox_text = text;
    return e;
}

// The bell timetable: a grid with row numbers, a code table, a time format and check boxes.
dw_object timetable() {
    dw_object o(QStringLiteral("bc_d_brow_lingtask"), dw_presentation::grid);
    o.select = QStringLiteral("SELECT taskid, taskname, lingtype, tasktime, week1flag FROM bc_t_lingtask");
    o.update_table = QStringLiteral("bc_t_lingtask");
    // The ascending sort fixes the row numbers the grid test relies on, for example that row 2 is
    // the 08:45 task.
    o.sort = QStringLiteral("tasktime A");
    o.add_column(
        {.name = QStringLiteral("taskid"), .type = QStringLiteral("long"), .key = true, .update = true});
    o.add_column({.name = QStringLiteral("taskname"), .type = QStringLiteral("char(50)"), .update = true});
    dw_object::column type{.name = QStringLiteral("lingtype"), .type = QStringLiteral("int"), .update = true};
    // Only the table is filled in here and no edit style is chosen. The grid test still expects a
    // stored 1 on row 2 to read 间隙铃声, so the table alone must be enough for display.
    type.edit.values = {{QStringLiteral("连续铃声"), 0}, {QStringLiteral("间隙铃声"), 1}};
    o.add_column(type);
    o.add_column({.name = QStringLiteral("tasktime"),
                  .type = QStringLiteral("datetime"),
                  .update = true,
                  .format = QStringLiteral("hh:mm")});
    o.add_column({.name = QStringLiteral("week1flag"),
                  .type = QStringLiteral("int"),
                  .update = true,
                  .edit = check_box(QString())});
    o.add_text(QStringLiteral("t_1"), dw_band::header, {0, 4, 128, 64}, QStringLiteral("行号"));
    o.add_text(QStringLiteral("taskname_t"), dw_band::header, {128, 4, 400, 64}, QStringLiteral("任务名称"));
    o.add_text(QStringLiteral("tasktime_t"), dw_band::header, {900, 4, 300, 64}, QStringLiteral("打铃时间"));
    // Belongs to no column: its text is the expression worked out for the row being shown, so on
    // row 3 it reads "3".
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, 128, 64}, QStringLiteral("getrow()"));
    o.place(QStringLiteral("taskname"), {128, 8, 400, 64});
    o.place(QStringLiteral("lingtype"), {528, 8, 372, 64});
    // The number goes in as an attribute of the placed item and is read back as the text "32768"
    // by the grid test.
    o.place(QStringLiteral("tasktime"), {900, 8, 300, 64}).set(QStringLiteral("color"), 32768);
    o.place(QStringLiteral("week1flag"), {1200, 8, 200, 64});
    return o;
}

// The column that drops this list down keeps it through a shared pointer to const. Nothing is
// placed on it, as the field works from the select and from the two columns named in data_column
// and display_column.
std::shared_ptr<const dw_object> schemes() {
    auto o = std::make_shared<dw_object>(QStringLiteral("bc_d_dddw_vs"));
    o->select = QStringLiteral("SELECT vsid, vsname FROM bc_t_vs");
    o->add_column({.name = QStringLiteral("vsid"), .type = QStringLiteral("long")});
    o->add_column({.name = QStringLiteral("vsname"), .type = QStringLiteral("char(50)")});
    return o;
}

// A bell task form: an edit, a drop-down list, a time mask, a check box and a drop-down DataWindow.
dw_object task_form() {
    dw_object o(QStringLiteral("bc_d_view_lingtask"), dw_presentation::freeform);
    // The query narrows the form to one task. retrieve({1}) supplies the value for :an_taskid,
    // whose name has to match the entry in arguments.
    o.select = QStringLiteral(
        "SELECT taskid, taskname, lingtype, tasktime, week1flag, vsid FROM bc_t_lingtask WHERE taskid = "
        ":an_taskid");
    o.arguments = {{QStringLiteral("an_taskid")}};
    o.update_table = QStringLiteral("bc_t_lingtask");
    // With no header the detail band starts at the top of the viewport, so at() adds nothing to an
    // item's own y on row 1.
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("400"));
    // The key gets no tab position and no place on the form, so typing starts at taskname. One
    // test gives it both, to have a number in a plain edit.
    o.add_column(
        {.name = QStringLiteral("taskid"), .type = QStringLiteral("long"), .key = true, .update = true});
    // The tab values give the order in which Tab walks the fields: taskname 10, lingtype 20,
    // tasktime 30, week1flag 40, vsid 50. Tests that press Tab and then ask for the column name
    // depend on it.
    dw_object::column name{.name = QStringLiteral("taskname"),
                           .type = QStringLiteral("char(50)"),
                           .update = true,
                           .tag = QStringLiteral("T"),
                           .tab = 10};
    name.edit.limit = 50;
    o.add_column(name);
    o.add_column({.name = QStringLiteral("lingtype"),
                  .type = QStringLiteral("int"),
                  .update = true,
                  .initial = 0,
                  .tab = 20,
                  .edit = code_table({{QStringLiteral("连续铃声"), 0}, {QStringLiteral("间隙铃声"), 1}})});
    dw_object::column time{
        .name = QStringLiteral("tasktime"), .type = QStringLiteral("datetime"), .update = true, .tab = 30};
    // The mask style together with the datetime type leads to a time_field. The form test expects
    // hh:mm to become the 24-hour format HH:mm there.
    time.edit.style = dw_edit_style::editmask;
    time.edit.mask = QStringLiteral("hh:mm");
    o.add_column(time);
    o.add_column({.name = QStringLiteral("week1flag"),
                  .type = QStringLiteral("int"),
                  .update = true,
                  .initial = 1,
                  .tab = 40,
                  .edit = check_box(QStringLiteral("星期一"))});
    dw_object::column vs{.name = QStringLiteral("vsid"),
                         .type = QStringLiteral("long"),
                         .update = true,
                         .initial = 1,
                         .tab = 50};
    vs.edit.style = dw_edit_style::dddw;
    vs.edit.dddw = schemes();
    // The row stores the data column and the user sees the display column: a vsid of 2 is shown as
    // 标准男声.
    vs.edit.data_column = QStringLiteral("vsid");
    vs.edit.display_column = QStringLiteral("vsname");
    o.add_column(vs);
    o.add_text(QStringLiteral("taskname_t"), dw_band::detail, {20, 20, 280, 64}, QStringLiteral("任务名称:"));
    o.place(QStringLiteral("taskname"), {311, 20, 581, 64});
    o.place(QStringLiteral("lingtype"), {311, 100, 370, 64});
    o.place(QStringLiteral("tasktime"), {311, 180, 265, 64});
    o.place(QStringLiteral("week1flag"), {311, 260, 238, 64});
    o.place(QStringLiteral("vsid"), {700, 260, 400, 64});
    return o;
}

// Types text as a keyboard would, Chinese included.
void type(QWidget* w, const QString& text) {
    // QTest::keyClicks reduces each character to Latin-1, which loses Chinese text. These events
    // carry the character as their text with an unknown key code, and the editor inserts that
    // text. sendEvent delivers at once, so the field is up to date when the loop ends.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Records what the control raises; itemchanged answers `answer`.
class recording_control : public dw_control {
  public:
    using dw_control::dw_control;
    // Events raised by setup steps such as retrieve land in these lists too, so a test clears a
    // list first when it wants only what follows.
    std::vector<QString> clicks, doubleclicks, changes;
    std::vector<long> focus;
    std::vector<int> keys;
    // 0 lets the entry into the row. 1 refuses it: accepttext returns -1 and the typed text stays
    // in the field. 2 refuses it but lets the user go on: accepttext returns 1 and the field shows
    // the old value again.
    long answer = 0;
    // 0 lets Enter move on to the next row; 1 says the Enter has been dealt with, and the current
    // row stays.
    long enter_answer = 0;

    // The base version runs first and the event is noted afterwards, as in the other overrides
    // here. A click on the name in row 3 is kept as "3 taskname"; one outside the rows is kept
    // with row 0.
    long clicked(int x, int y, long row, const QString& dwo) override {
        dw_control::clicked(x, y, row, dwo);
        clicks.push_back(QStringLiteral("%1 %2").arg(row).arg(dwo));
        return 0;
    }
    long doubleclicked(int x, int y, long row, const QString& dwo) override {
        dw_control::doubleclicked(x, y, row, dwo);
        doubleclicks.push_back(QStringLiteral("%1 %2").arg(row).arg(dwo));
        return 0;
    }
    long itemchanged(long row, const QString& dwo, const QString& data) override {
        dw_control::itemchanged(row, dwo, data);
        // The last two values are filled in by one call, so a percent sign followed by a digit
        // inside the object name or the typed data is not taken for a place marker.
        changes.push_back(QStringLiteral("%1 %2 %3").arg(row).arg(dwo, data));
        return answer;
    }
    void rowfocuschanged(long row) override {
        dw_control::rowfocuschanged(row);
        focus.push_back(row);
    }
    long key(int keycode, unsigned flags) override {
        dw_control::key(keycode, flags);
        keys.push_back(keycode);
        return 0;
    }
    long processenter() override {
        dw_control::processenter();
        return enter_answer;
    }
};

class dw_control_test : public ::testing::Test {
  protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs against a
    // missing connection or table. The control gets its transaction before any definition; each
    // test sets its own definition afterwards.
    void SetUp() override {
        ASSERT_TRUE(env.connect(t));
        ASSERT_TRUE(test_env::run_script(t, QString::fromUtf8(schema))) << t.sqlerrtext.toStdString();
        window.resize(600, 400);
        dw = new recording_control(&window);
        dw->setGeometry(0, 0, 600, 400);
        dw->settransobject(t);
    }
    // Focus only moves in a window that is shown and active, so the wait comes before setFocus.
    // The events are then processed so that the focus change has been handled before the test
    // looks for the focused editor.
    void show() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        dw->setFocus();
        QApplication::processEvents();
    }
    // Falls back to the control when no widget has the focus, so a key press has a receiver. Ask
    // again after each move: the editor that has the focus changes with the column.
    QWidget* focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : dw; }
    // The middle of an object on a row, in the viewport's pixels (header band first).
    QPoint at(const QString& name, long row) {
        const dw_object& o = dw->dataobject();
        const auto& it = o.items[o.find_item(name)];
        const int header =
            it.band == dw_band::header ? 0 : pby(o.attr(QStringLiteral("header.height")).toInt());
        // Band heights become whole pixels before they are multiplied by the row, so the rows are
        // evenly spaced. For row 3 the offset is the header plus two detail heights. The row is
        // not checked against the row count, and the click test uses row 6 of 3 to reach the empty
        // space below. For a header item the row plays no part.
        const int detail = pby(o.attr(QStringLiteral("detail.height")).toInt());
        const QRect r(pbx(it.attr(QStringLiteral("x")).toInt()), pby(it.attr(QStringLiteral("y")).toInt()),
                      pbx(it.attr(QStringLiteral("width")).toInt()),
                      pby(it.attr(QStringLiteral("height")).toInt()));
        return r.center() + QPoint(0, it.band == dw_band::header ? 0 : header + int(row - 1) * detail);
    }
    QVariant db(const QString& sql) {
        QSqlQuery q(t.database());
        // A failed statement and an empty result both give an invalid QVariant, which turns into
        // an empty string or 0 and so fails a comparison with a real expected value.
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

    test_env env;
    message_box_recorder boxes;
    transaction t;
    // Members are destroyed in reverse order, so the window goes before the transaction, and it
    // deletes the control as its child. The control is therefore gone while the transaction it was
    // given still exists.
    QWidget window;
    recording_control* dw = nullptr;
};

TEST_F(dw_control_test, grid_shows_its_rows_and_moves_by_keyboard) {
    dw->set_dataobject(timetable());
    dw->modify(QStringLiteral("DataWindow.ReadOnly = yes "));
    // The value has two parts with a tab between them: a fixed colour first, then an expression
    // worked out for each row. Here mod(getrow(),2) is 0 on even rows, so row 2 gets the grey and
    // rows 1 and 3 the white.
    dw->modify(QStringLiteral(
        "DataWindow.Detail.Color= '536870912\tif(mod(getrow(),2)=0,rgb(236,236,230),rgb(255,255,255))'"));
    show();
    ASSERT_EQ(dw->retrieve(), 3);
    dw->selectrow(1, true);
    // Grabbing makes the control paint itself, so the colour expression and the selected row go
    // through the drawing code even when no snapshot is wanted.
    EXPECT_FALSE(dw->grab().isNull());
    if (qEnvironmentVariableIsSet("DW_SNAPSHOT"))
        dw->grab().save(qEnvironmentVariable("DW_SNAPSHOT") + "/grid.png");
    const dw_object& o = dw->dataobject();
    EXPECT_EQ(dw->item_text(2, o.find_item(QStringLiteral("lingtype"))), QStringLiteral("间隙铃声"));
    EXPECT_EQ(dw->item_text(2, o.find_item(QStringLiteral("tasktime"))), QStringLiteral("08:45"));
    EXPECT_EQ(dw->item_text(3, o.find_item(QStringLiteral("compute_1"))), QStringLiteral("3"));
    EXPECT_EQ(dw->item_attr(o.find_item(QStringLiteral("tasktime")), QStringLiteral("color"), 1),
              QStringLiteral("32768"));

    // Forgets the row changes raised by retrieve, so that the list compared at the end holds only
    // those caused by the keys.
    dw->focus.clear();
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(dw->getrow(), 2);
    QTest::keyClick(focused(), Qt::Key_End);
    EXPECT_EQ(dw->getrow(), 3);
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(dw->getrow(), 3);
    QTest::keyClick(focused(), Qt::Key_Home);
    EXPECT_EQ(dw->getrow(), 1);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(dw->getrow(), 2);
    dw->enter_answer = 1;
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(dw->getrow(), 2) << "an Enter handled by processenter leaves the row";
    // Six keys make four row changes. The second Down on the last row and the Enter that
    // processenter handled leave the row alone and raise nothing.
    EXPECT_EQ(dw->focus, (std::vector<long>{2, 3, 1, 2}));
    // The key event comes for each press, moved or not. The codes are the Windows virtual keys: 40
    // Down, 35 End, 36 Home, 13 Enter.
    EXPECT_EQ(dw->keys, (std::vector<int>{40, 35, 40, 36, 13, 13}));
}

TEST_F(dw_control_test, rows_added_with_redraw_off_show_when_it_comes_back) {
    dw->set_dataobject(timetable());
    // A low control cannot show 43 rows at once, so it needs a scroll bar with a range.
    dw->resize(300, 80);
    show();
    ASSERT_EQ(dw->retrieve(), 3);
    // The rows are added and scrolled to while drawing is off. The 3 retrieved rows and 40 new
    // ones make 43, and insertrow(0) appends and returns the new row's number for setitem. When
    // drawing comes back, the scroll range must cover the new rows and the bar must stand at its
    // end, as asked for earlier.
    dw->setredraw(false);
    for (int i = 0; i < 40; ++i)
        dw->setitem(dw->insertrow(0), QStringLiteral("taskname"), QStringLiteral("课间"));
    dw->scrolltorow(43);
    dw->setredraw(true);
    EXPECT_GT(dw->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(dw->getrow(), 43);
    EXPECT_EQ(dw->verticalScrollBar()->value(), dw->verticalScrollBar()->maximum());
}

TEST_F(dw_control_test, clicks_name_the_row_and_the_object_under_the_pointer) {
    dw->set_dataobject(timetable());
    dw->modify(QStringLiteral("DataWindow.ReadOnly = yes "));
    show();
    dw->retrieve();
    // The heading belongs to no row, so its click is reported with row 0. The second click makes
    // row 3 current. The double click aims at the place of a sixth row, below the last one, and is
    // reported as row 0 on "datawindow" with the current row still 3.
    QTest::mouseClick(dw->viewport(), Qt::LeftButton, {}, at(QStringLiteral("taskname_t"), 0));
    QTest::mouseClick(dw->viewport(), Qt::LeftButton, {}, at(QStringLiteral("taskname"), 3));
    QTest::mouseDClick(dw->viewport(), Qt::LeftButton, {}, at(QStringLiteral("taskname"), 6));
    EXPECT_EQ(dw->clicks, (std::vector<QString>{"0 taskname_t", "3 taskname"}));
    EXPECT_EQ(dw->doubleclicks, std::vector<QString>{"0 datawindow"});
    EXPECT_EQ(dw->getrow(), 3);
    EXPECT_EQ(dw->focus.back(), 3);
    EXPECT_EQ(dw->findChild<QLineEdit*>(), nullptr) << "a read-only list opens no field";
}

TEST_F(dw_control_test, form_takes_typed_values_through_itemchanged_and_saves_them) {
    // Something outside the control has to be able to take the focus when Tab leaves the last
    // field. The button is made before the window is shown, because a child added to a visible
    // window stays hidden until shown itself. Its place below the window's 400 pixels does not
    // matter for the focus.
    auto* save = new QPushButton(QStringLiteral("保存(&S)"), &window);
    save->move(0, 420);
    dw->set_dataobject(task_form());
    show();
    ASSERT_EQ(dw->retrieve({1}), 1);
    ASSERT_EQ(dw->getcolumnname(), QStringLiteral("taskname"));
    auto* name = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("上课"));
    // Nothing is deleted first: the typed text replaces 上课, so entering the field must have
    // selected its contents. Tab then accepts the entry and moves on.
    type(name, QStringLiteral("早读"));
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(*dw->getitemstring(1, QStringLiteral("taskname")), QStringLiteral("早读"));
    EXPECT_EQ(dw->getcolumnname(), QStringLiteral("lingtype"));

    // From here on this variable hides the type() helper in the rest of the test, so later input
    // goes through QTest.
    auto* type = qobject_cast<QComboBox*>(focused());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->currentText(), QStringLiteral("连续铃声"));
    QTest::keyClick(type, Qt::Key_Down);
    QTest::keyClick(type, Qt::Key_Tab);
    EXPECT_EQ(dw->getitemnumber(1, QStringLiteral("lingtype")), nnumber(1));

    auto* time = qobject_cast<time_field*>(focused());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->format(), QStringLiteral("HH:mm"));
    EXPECT_EQ(time->time(), QTime(8, 0));
    // Digits alone are enough; the field supplies the colon. Only the clock part changes, and the
    // date 1900-01-01 stays as it was stored.
    QTest::keyClicks(time, "0830");
    QTest::keyClick(time, Qt::Key_Tab);
    EXPECT_EQ(dw->getitemdatetime(1, QStringLiteral("tasktime")),
              ndatetime(QDateTime(QDate(1900, 1, 1), QTime(8, 30))));

    EXPECT_EQ(dw->getcolumnname(), QStringLiteral("week1flag"));
    // A check box has nothing to finish typing, so Space puts 0 in the row at once, before Tab
    // leaves the field.
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_EQ(dw->getitemnumber(1, QStringLiteral("week1flag")), nnumber(0));
    QTest::keyClick(focused(), Qt::Key_Tab);

    auto* scheme = qobject_cast<QComboBox*>(focused());
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->count(), 2);
    EXPECT_EQ(scheme->currentText(), QStringLiteral("标准女声"));
    QTest::keyClick(scheme, Qt::Key_Down);
    EXPECT_EQ(dw->accepttext(), 1);
    EXPECT_EQ(dw->getitemnumber(1, QStringLiteral("vsid")), nnumber(2));

    // One entry for each field, in tab order, shows that a value is offered once, even where both
    // a pick and accepttext could raise it. The data are the stored values and not the shown
    // texts: 1 for the list entry, 08:30:00 for the time, 2 for the voice.
    EXPECT_EQ(dw->changes, (std::vector<QString>{"1 taskname 早读", "1 lingtype 1", "1 tasktime 08:30:00",
                                                 "1 week1flag 0", "1 vsid 2"}));
    if (qEnvironmentVariableIsSet("DW_SNAPSHOT"))
        dw->grab().save(qEnvironmentVariable("DW_SNAPSHOT") + "/form.png");
    ASSERT_EQ(dw->update(), 1);
    // Reads the table itself, since the control's own rows would show the new values even if
    // nothing had been written.
    EXPECT_EQ(db("select taskname from bc_t_lingtask where taskid = 1").toString(), QStringLiteral("早读"));
    EXPECT_EQ(db("select vsid from bc_t_lingtask where taskid = 1").toInt(), 2);
    EXPECT_EQ(dw->item_text(1, dw->dataobject().find_item(QStringLiteral("vsid"))),
              QStringLiteral("标准男声"));

    // A Tab sent to the control moves on as a typed one does; after the last field the focus leaves.
    dw->setcolumn(QStringLiteral("taskname"));
    // This Tab goes to the control and not to the editor inside it, and the control has to pass it
    // through the same move to the next column.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(dw, &tab);
    EXPECT_EQ(dw->getcolumnname(), QStringLiteral("lingtype"));
    dw->setcolumn(QStringLiteral("vsid"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), save);
}

TEST_F(dw_control_test, a_key_the_field_ignores_is_raised_once) {
    dw->set_dataobject(task_form());
    show();
    ASSERT_EQ(dw->retrieve({1}), 1);
    QWidget* field = focused();
    ASSERT_NE(field, nullptr);
    // Qt hands a key that a widget ignores on to its parent, so the control could meet one press
    // twice, in the field and again by itself. The signal counter proves it is raised a single
    // time, with F2 as 113.
    QSignalSpy keys(dw, &dw_control::event_key);
    QTest::keyClick(field, Qt::Key_F2);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys[0][0].toInt(), 113);
}

TEST_F(dw_control_test, refused_and_unfit_entries_stay_out_of_the_row) {
    dw_object o = task_form();
    // Works on a copy of the form, which must be changed before it is given to the control.
    o.columns[o.find_column(QStringLiteral("taskid"))].tab = 5;  // a number typed into a plain edit
    o.place(QStringLiteral("taskid"), {1200, 20, 200, 64});
    dw->set_dataobject(o);
    show();
    dw->retrieve({1});
    dw->setcolumn(QStringLiteral("taskname"));
    dw->answer = 1;
    type(focused(), QStringLiteral("x"));
    EXPECT_EQ(dw->accepttext(), -1);
    EXPECT_EQ(*dw->getitemstring(1, QStringLiteral("taskname")), QStringLiteral("上课"));
    dw->modify(QStringLiteral("taskname_t.text='名称:'"));
    EXPECT_EQ(dw->gettext(), QStringLiteral("x")) << "a Modify keeps what is being typed";
    dw->answer = 2;
    EXPECT_EQ(dw->accepttext(), 1);
    EXPECT_EQ(dw->gettext(), QStringLiteral("上课")) << "a refusal that moves on puts the value back";

    dw->answer = 0;
    dw->setcolumn(QStringLiteral("taskid"));
    type(focused(), QStringLiteral("abc"));
    EXPECT_EQ(dw->accepttext(), -1);
    // The list covers the whole test, so a size of 1 also means that the two refusals by
    // itemchanged above brought up no message. Only text that does not fit the column's type, like
    // abc in a number, does so.
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("输入的数据不正确,请重新输入!"));
    EXPECT_EQ(dw->getitemnumber(1, QStringLiteral("taskid")), nnumber(1));

    const size_t before = dw->changes.size();
    dw->setitem(1, QStringLiteral("taskname"), QStringLiteral("by code"));
    EXPECT_EQ(dw->changes.size(), before) << "a value set by code raises no itemchanged";
}

TEST_F(dw_control_test, spin_mask_keeps_its_range) {
    dw_object o(QStringLiteral("bc_d_view_bmmusic"), dw_presentation::freeform);
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("200"));
    // This form has neither a select nor a table to update; the row comes from insertrow alone,
    // with the initial value 30 already in it.
    dw_object::column volume{
        .name = QStringLiteral("bmvolume"), .type = QStringLiteral("long"), .initial = 30, .tab = 10};
    volume.edit.style = dw_edit_style::editmask;
    volume.edit.mask = QStringLiteral("###");
    // The lower and upper bounds are written with a tilde between them and become the spin box's
    // minimum and maximum. Up takes 30 to 31, within 0 to 100.
    volume.edit.spin = QStringLiteral("0~100");
    o.add_column(volume);
    o.place(QStringLiteral("bmvolume"), {300, 20, 200, 64});
    dw->set_dataobject(o);
    show();
    dw->insertrow(0);
    auto* spin = qobject_cast<QSpinBox*>(focused());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 100);
    EXPECT_EQ(spin->value(), 30);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(dw->accepttext(), 1);
    EXPECT_EQ(dw->getitemnumber(1, QStringLiteral("bmvolume")), nnumber(31));
    // A row that was inserted and then edited is new_modified, which tells it from a new row
    // nobody has touched.
    EXPECT_EQ(dw->getitemstatus(1, QString()), dw_status::new_modified);
}

TEST_F(dw_control_test, a_multi_line_field_keeps_its_length_limit) {
    dw_object o(QStringLiteral("bc_d_view_bctask"), dw_presentation::freeform);
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("400"));
    // With no limit of its own, the field takes the 8 of char(8).
    dw_object::column content{
        .name = QStringLiteral("taskcontent"), .type = QStringLiteral("char(8)"), .tab = 10};
    content.edit.multiline = true;
    o.add_column(content);
    o.place(QStringLiteral("taskcontent"), {20, 20, 1000, 300});
    dw->set_dataobject(o);
    show();
    dw->insertrow(0);
    auto* text = qobject_cast<QPlainTextEdit*>(focused());
    ASSERT_NE(text, nullptr);
    text->insertPlainText(QStringLiteral("现在开始"));
    QTest::keyClick(text, Qt::Key_Return);
    // A paste that goes past the limit keeps only what fits, wherever it lands.
    text->moveCursor(QTextCursor::Start);
    // Four characters and a line break already count as 5, so 3 of the 7 pasted ones fit, giving 8
    // in all. The cut falls on the new text and not on what stood behind the cursor. The x typed
    // next finds the field full and is dropped.
    text->insertPlainText(QStringLiteral("早上好各位同学"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("早上好现在开始\n"));
    QTest::keyClicks(text, QStringLiteral("x"));
    EXPECT_EQ(dw->accepttext(), 1);
    EXPECT_EQ(*dw->getitemstring(1, QStringLiteral("taskcontent")), QStringLiteral("早上好现在开始\n"));

    // A stored text longer than the limit is shown whole; deleting from it is always possible.
    dw->setitem(1, QStringLiteral("taskcontent"), QStringLiteral("一二三四五六七八九十"));
    dw->setcolumn(1);
    text = qobject_cast<QPlainTextEdit*>(focused());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("一二三四五六七八九十"));
    text->moveCursor(QTextCursor::End);
    // Takes 10 characters to 9, still more than 8. The limit must hold back additions only, or an
    // overlong text could never be shortened.
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("一二三四五六七八九"));

    // An explicit limit counts before the column's length.
    content.edit.limit = 3;
    // The definition was copied into the control earlier in a finished state, so the changed
    // column is put back into it and the whole definition is set again.
    o.columns[0] = content;
    dw->set_dataobject(o);
    dw->insertrow(0);
    text = qobject_cast<QPlainTextEdit*>(focused());
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, QStringLiteral("abcdef"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("abc"));
}

// Every way a long text comes into a field with a limit keeps it within it, one line or several, in
// place of the typed text and wherever it lands: a paste or a drop into an empty field, in front of,
// among and after what is there, and a text set by the program. The limit counts characters as the
// column does, one for a character outside the basic plane, and a cut takes whole characters only.
TEST_F(dw_control_test, a_long_paste_or_drop_into_a_field_keeps_within_its_limit) {
    dw_object o(QStringLiteral("bc_d_view_bctask"), dw_presentation::freeform);
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("400"));
    dw_object::column content{
        .name = QStringLiteral("taskcontent"), .type = QStringLiteral("char(32766)"), .tab = 10};
    content.edit.multiline = true;
    content.edit.limit = 32000;
    o.add_column(content);
    // A one-line field takes its column's length as its limit.
    o.add_column({.name = QStringLiteral("tasktopic"), .type = QStringLiteral("char(50)"), .tab = 20});
    o.place(QStringLiteral("taskcontent"), {20, 20, 1000, 300});
    o.place(QStringLiteral("tasktopic"), {20, 330, 1000, 60});
    dw->set_dataobject(o);
    show();
    const QString cjk = QStringLiteral("播");
    // One character but two UTF-16 units, so a limit counted in QChars would stop at half the
    // allowed number and could cut a pair in two.
    const QString face = QString::fromUcs4(U"\U0001F600", 1);
    enum class way { paste, drop, set };
    struct entry {
        const char* name;
        way how;
        QString before;
        int at;          // where the cursor stands, -1 at the end
        QString pasted;  // one character, repeated
        int over;        // how many more times than the limit
    };
    // Each case offers limit + over characters. For paste among the text in the 50-character field
    // that is 1050, of which 46 fit beside the 4 already there. The case with over 0 fits exactly:
    // 50 characters in 100 UTF-16 units must all get in.
    const entry cases[] = {
        {"paste into an empty field", way::paste, QString(), 0, cjk, 1000},
        {"paste at the start", way::paste, QStringLiteral("现在开始"), 0, cjk, 1000},
        {"paste among the text", way::paste, QStringLiteral("现在开始"), 2, cjk, 1000},
        {"paste at the end", way::paste, QStringLiteral("现在开始"), -1, cjk, 1000},
        {"paste at the end, after a line break", way::paste, QStringLiteral("现在开始\n"), -1, cjk, 1000},
        {"paste of characters outside the basic plane, within the limit", way::paste, QString(), 0, face, 0},
        {"paste of characters outside the basic plane, past the limit", way::paste,
         QStringLiteral("现在开始"), 2, face, 5},
        {"paste of characters outside the basic plane, far past the limit", way::paste, QStringLiteral("a"),
         -1, face, 1000},
        {"drop into an empty field", way::drop, QString(), 0, cjk, 1000},
        {"drop among the text", way::drop, QStringLiteral("现在开始"), 2, cjk, 1000},
        {"text set by the program", way::set, QStringLiteral("现在开始"), 0, cjk, 1000},
        {"text of characters outside the basic plane set by the program", way::set, QString(), 0, face, 5},
    };
    for (const char* column : {"taskcontent", "tasktopic"}) {
        const QString name = QString::fromLatin1(column);
        const bool several_lines = name == QLatin1String("taskcontent");
        const int limit = several_lines ? 32000 : 50;
        for (const entry& c : cases) {
            if (!several_lines && c.before.contains(QLatin1Char('\n')))
                continue;
            SCOPED_TRACE(std::string(column) + ", " + c.name);
            // Each case gets a fresh row. The starting text is put in the row before the column is
            // entered, so the field opens with it.
            dw->reset();
            dw->insertrow(0);
            dw->setitem(1, name, c.before);
            dw->setcolumn(name);
            auto* text = qobject_cast<QPlainTextEdit*>(focused());
            auto* line = qobject_cast<QLineEdit*>(focused());
            ASSERT_TRUE(several_lines ? text != nullptr : line != nullptr);
            const int at = c.at < 0 ? int(c.before.size()) : c.at;
            QWidget* surface = nullptr;
            QPoint spot;
            if (text) {
                // textCursor() returns a copy, so moving it has no effect on the field until it is
                // set again.
                QTextCursor cursor = text->textCursor();
                cursor.setPosition(at);
                text->setTextCursor(cursor);
                // In a plain text edit the viewport receives the drop, and the cursor's rectangle
                // is given in viewport coordinates. The single-line edit takes drops itself. A
                // drop lands where the pointer is, so the point is taken from the cursor's
                // position.
                surface = text->viewport();
                spot = text->cursorRect().center();
            } else {
                line->setCursorPosition(at);
                surface = line;
                spot = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            }
            auto* mime = new QMimeData;
            mime->setText(c.pasted.repeated(limit + c.over));
            if (c.how == way::paste) {
                // The clipboard takes ownership of the data here, so this branch must not delete
                // it; the other two branches do.
                QApplication::clipboard()->setMimeData(mime);
                text ? text->paste() : line->paste();
            } else if (c.how == way::drop) {
                QDragEnterEvent enter(spot, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(surface, &enter);
                QDropEvent drop(QPointF(spot), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(surface, &drop);
                delete mime;
            } else {
                text ? text->setPlainText(mime->text()) : line->setText(mime->text());
                delete mime;
            }
            QString shown = text ? text->toPlainText() : line->text();
            EXPECT_EQ(text_length(shown), limit);
            EXPECT_TRUE(shown.isValidUtf16()) << "no character is cut in two";
            // What was there before stays whole; only the new text is cut.
            if (c.how != way::set) {
                // Taking out the pasted character leaves exactly the old text, as none of the
                // starting texts contains it. remove() changes the string, so the length and
                // validity checks have to come first. A text set by the program replaces the old
                // one, which is why that case is left out.
                EXPECT_EQ(shown.remove(c.pasted), c.before);
            }
            EXPECT_EQ(dw->accepttext(), 1);
            // The row must hold the same number of characters as the field showed, so nothing is
            // lost or cut again on the way.
            EXPECT_EQ(text_length(*dw->getitemstring(1, name)), limit);
        }
    }
}

// A descendant that sets its switches in its own initial values, as the list ancestor's users do.
class switched_control : public dw_control {
  public:
    using dw_control::dw_control;
    bool ib_rowcolor = true;
    int constructed = 0;
    QString seen;
    // While the C++ constructor of the base class runs, a virtual call does not reach this class
    // and ib_rowcolor has no value yet. The event therefore has to be raised later, when the
    // object is complete.
    void constructor() override {
        dw_control::constructor();
        ++constructed;
        if (ib_rowcolor)
            seen = modify(
                QStringLiteral("DataWindow.Detail.Color= "
                               "'536870912\tif(mod(getrow(),2)=0,rgb(236,236,230),rgb(255,255,255))'"));
    }
};

TEST_F(dw_control_test, constructor_runs_once_before_first_use_and_sees_the_descendants_values) {
    switched_control c;
    c.set_dataobject(timetable());
    EXPECT_EQ(c.constructed, 0);
    // Setting the definition has not raised the event yet; this first describe does, and its
    // answer already has to reflect the modify made there. The part before the tab is the fixed
    // colour, the part after it the expression.
    EXPECT_EQ(c.describe(QStringLiteral("DataWindow.Detail.Color")).section(QLatin1Char('\t'), 0, 0),
              QStringLiteral("536870912"));
    EXPECT_EQ(c.constructed, 1);
    EXPECT_EQ(c.seen, QString());
    EXPECT_TRUE(
        c.describe(QStringLiteral("DataWindow.Detail.Color")).contains(QStringLiteral("rgb(236,236,230)")));
    QApplication::processEvents();
    EXPECT_EQ(c.constructed, 1);

    switched_control later;
    QApplication::processEvents();
    EXPECT_EQ(later.constructed, 1) << "raised at the next turn of the event loop when nobody used it before";
}

TEST_F(dw_control_test, shared_rows_show_in_both_controls) {
    dw->set_dataobject(timetable());
    dw->retrieve();
    // Destroyed at the end of the test, ahead of the window, and so taken off its parent before
    // the parent deletes its children.
    recording_control other(&window);
    other.set_dataobject(timetable());
    ASSERT_EQ(dw->sharedata(other), 1);
    // The change is made through one control and read through the other: the text and the modified
    // count both belong to the shared rows. Once sharing ends, the control that borrowed them has
    // no rows left.
    other.setitem(1, QStringLiteral("taskname"), QStringLiteral("改名"));
    EXPECT_EQ(dw->item_text(1, dw->dataobject().find_item(QStringLiteral("taskname"))),
              QStringLiteral("改名"));
    EXPECT_EQ(dw->modifiedcount(), 1);
    dw->sharedataoff();
    EXPECT_EQ(other.rowcount(), 0);
}

}  // namespace

// A pick is an edit: it reaches the row through itemchanged at once, by mouse or by keyboard, in a
// code-table column and in a drop-down DataWindow column alike.
TEST_F(dw_control_test, a_pick_in_a_drop_down_is_taken_at_once) {
    dw->set_dataobject(task_form());
    show();
    ASSERT_EQ(dw->retrieve({1}), 1);
    const struct {
        const char* column;
        bool mouse;
        const char* change;
        double stored;
    } cases[] = {
        {"lingtype", false, "1 lingtype 1", 1},
        {"lingtype", true, "1 lingtype 0", 0},
        {"vsid", false, "1 vsid 2", 2},
        {"vsid", true, "1 vsid 1", 1},
    };
    for (const auto& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        dw->setcolumn(column);
        auto* box = qobject_cast<QComboBox*>(focused());
        ASSERT_NE(box, nullptr) << c.column;
        dw->changes.clear();
        // Both lists have two entries, so the target is the one not chosen now: from index 0 it is
        // 1, reached with Down, and from index 1 it is 0, reached with Up. Picking the current
        // entry would change nothing.
        const int other = box->currentIndex() == 0 ? 1 : 0;
        if (c.mouse) {
            // The list has to be open and laid out before the place of an entry can be asked for,
            // hence the events processed in between. The click goes to the list's viewport, as
            // visualRect is in its coordinates.
            box->showPopup();
            QApplication::processEvents();
            QAbstractItemView* view = box->view();
            const QModelIndex item = view->model()->index(other, 0);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
            QApplication::processEvents();
        } else {
            QTest::keyClick(box, other == 1 ? Qt::Key_Down : Qt::Key_Up);
        }
        EXPECT_EQ(dw->changes, std::vector<QString>{QString::fromLatin1(c.change)}) << c.column << c.mouse;
        EXPECT_EQ(dw->getitemnumber(1, column), nnumber(c.stored)) << c.column << c.mouse;
        EXPECT_EQ(dw->accepttext(), 1);
        // The pick is already in the row, so accepttext has nothing left to offer and itemchanged
        // is not raised again.
        EXPECT_EQ(dw->changes.size(), 1u) << "taken once";
    }
}

// Whatever the clicks, a typed hh:mm time is the stored time, or the field refuses it openly and keeps
// what was there.
TEST_F(dw_control_test, a_typed_time_is_the_stored_time_whatever_the_clicks) {
    dw->set_dataobject(task_form());
    show();
    ASSERT_EQ(dw->retrieve({1}), 1);
    const QTime before(8, 0);
    const struct {
        std::vector<const char*> steps;  // click, click-minutes, double-click on the field; tab-in; digits; tab
        std::optional<QTime> stored;     // nothing: refused
    } cases[] = {
        {{"click", "0040", "tab"}, QTime(0, 40)},
        {{"click", "click", "2330", "tab"}, QTime(23, 30)},
        {{"click", "click-minutes", "0040", "tab"}, QTime(0, 40)},
        {{"click", "click-minutes", "click", "1715", "tab"}, QTime(17, 15)},
        {{"click", "double-click", "1205", "tab"}, QTime(12, 5)},
        {{"tab-in", "0730", "tab"}, QTime(7, 30)},
        {{"tab-in", "click-minutes", "0659", "tab"}, QTime(6, 59)},
        {{"click", "2400", "tab"}, std::nullopt},
        {{"click", "0961", "tab"}, std::nullopt},
        {{"click", "7", "tab"}, std::nullopt},
    };
    const QDateTime start(QDate(1900, 1, 1), before);
    for (const auto& c : cases) {
        std::string where;
        for (const char* s : c.steps)
            where += std::string(s) + " ";
        // Leaves the time field first, so that each case has to enter it anew, then puts 08:00
        // back and forgets earlier messages.
        dw->setcolumn(QStringLiteral("taskname"));
        dw->setitem(1, QStringLiteral("tasktime"), start);
        boxes.calls.clear();
        for (const char* step : c.steps) {
            const std::string s = step;
            const QPoint field = at(QStringLiteral("tasktime"), 1);
            if (s == "tab-in") {
                // lingtype stands just before tasktime in the tab order, so one Tab enters the
                // time field by keyboard.
                dw->setcolumn(QStringLiteral("lingtype"));
                QTest::keyClick(focused(), Qt::Key_Tab);
            } else if (s == "tab") {
                QTest::keyClick(focused(), Qt::Key_Tab);
            } else if (s.rfind("click", 0) == 0 || s == "double-click") {
                // Where the field's editor stands the click is its own; elsewhere it reaches the control.
                const QPoint p = s == "click-minutes" ? field + QPoint(pbx(90), 0) : field;
                QWidget* target = dw->viewport()->childAt(p);
                QPoint local = p;
                if (target) {
                    local = target->mapFrom(dw->viewport(), p);
                    if (QWidget* inner = target->childAt(local)) {
                        // The point is mapped while target is still the outer widget; replacing
                        // target first would map it from the wrong one.
                        local = inner->mapFrom(target, local);
                        target = inner;
                    }
                } else {
                    target = dw->viewport();
                }
                if (s == "double-click")
                    QTest::mouseDClick(target, Qt::LeftButton, {}, local);
                else
                    QTest::mouseClick(target, Qt::LeftButton, {}, local);
            } else {
                QTest::keyClicks(focused(), QString::fromLatin1(step));
            }
        }
        const ndatetime stored = dw->getitemdatetime(1, QStringLiteral("tasktime"));
        ASSERT_TRUE(stored.has_value()) << where;
        if (c.stored) {
            EXPECT_EQ(stored->time(), *c.stored) << where;
            EXPECT_TRUE(boxes.calls.empty()) << where;
        } else {
            EXPECT_EQ(stored->time(), before) << where;
            // One message and no more: a refusal on leaving the field must not be repeated when
            // the focus comes back to it.
            ASSERT_EQ(boxes.calls.size(), 1u) << where;
            EXPECT_EQ(boxes.last().text, QStringLiteral("输入的数据不正确,请重新输入!"));
            EXPECT_EQ(dw->getcolumnname(), QStringLiteral("tasktime")) << "the field keeps the focus";
            // The refusal gives the focus back; what is typed next is taken.
            QTest::keyClicks(focused(), "0915");
            QTest::keyClick(focused(), Qt::Key_Tab);
            // This also leaves an accepted value in the column, so the next case does not begin
            // with a refused entry in the field.
            EXPECT_EQ(dw->getitemdatetime(1, QStringLiteral("tasktime"))->time(), QTime(9, 15)) << where;
        }
    }
}

// In a new record's form the field being typed in shows its box and holds the caret, empty as it is.
TEST_F(dw_control_test, a_new_records_field_shows_its_box_and_caret) {
    dw->set_dataobject(task_form());
    show();
    // The column is chosen while the form has no row. The new row must then open its editor on
    // that column once scrolltorow makes it current.
    dw->setcolumn(QStringLiteral("taskname"));
    dw->scrolltorow(dw->insertrow(0));
    QApplication::processEvents();
    auto* name = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(name, nullptr) << "the caret is in the field";
    EXPECT_TRUE(name->text().isEmpty());
    // The editor's geometry is relative to its own parent, so its corner is mapped into the
    // viewport, whose picture is examined below.
    const QRect field(dw->viewport()->mapFrom(name->parentWidget(), name->geometry().topLeft()), name->size());
    const QImage shown = dw->viewport()->grab().toImage();
    // The line looked for is one pixel above the editor, which means outside it. An editor that
    // covered its box, or a box not drawn for an empty field, would show another colour than the
    // palette's Dark here.
    const QPoint top(field.center().x(), field.top() - 1);
    EXPECT_EQ(shown.pixelColor(top).rgb(), dw->palette().color(QPalette::Dark).rgb()) << "the box's top line is in sight";
}
