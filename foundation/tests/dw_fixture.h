/*
 * The two object builders describe how the sample tasks are read and laid out, object_at() turns
 * an object's name and row into a point to click, and type_text() sends characters to a widget.
 * db_value() then reads the database directly, so a test can compare what was stored with what the
 * control holds. The fixture's SetUp() connects, creates the tables and installs the window hook;
 * a descendant with its own SetUp() calls this one first, since its scripts need the connection.
 */
#pragma once
// What the DataWindow tests share: a connected sqlca on a private database, the tables they read, a
// task form and list, and ways to click and type into a DataWindow control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSqlQuery>

#include "foundation/pqx_o_dw.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

// The volumes 80, 20 and 50 do not follow the ids, so an order by volume (2, 3, 1) can be told
// from the order by id.
inline const char* const task_schema = R"(
create table bc_t_task (taskid integer not null primary key, taskname varchar(50), taskvolume integer,
  taskdate timestamp, note varchar(50));
insert into bc_t_task values (1, '早操', 80, '2024-03-04 00:00:00', 'a');
insert into bc_t_task values (2, '午休', 20, '2024-03-05 00:00:00', 'b');
insert into bc_t_task values (3, '上课', 50, '2024-03-06 00:00:00', 'c');
)";

// A form of one task: taskname (required, caption "任务名称:"), taskvolume (required, tag "Tip"), taskdate
// (required), note (tag "Y", not required).
inline dw_object task_form() {
    dw_object o(QStringLiteral("d_task_form"), dw_presentation::freeform);
    o.select = QStringLiteral(
        "SELECT taskid, taskname, taskvolume, taskdate, note FROM bc_t_task WHERE taskid = :id");
    // The argument's name has to match :id in the select.
    o.arguments = {{QStringLiteral("id")}};
    o.update_table = QStringLiteral("bc_t_task");
    // Without a header the first row starts at the top of the control, and object_at() adds
    // nothing for it.
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("400"));
    // The key column tells an update which row of bc_t_task to change.
    o.add_column({.name = QStringLiteral("taskid"),
                  .type = QStringLiteral("long"),
                  .key = true,
                  .update = true,
                  .tab = 5});
    o.add_column({.name = QStringLiteral("taskname"),
                  .type = QStringLiteral("char(50)"),
                  .update = true,
                  .tag = QStringLiteral("T"),
                  .tab = 10});
    o.add_column({.name = QStringLiteral("taskvolume"),
                  .type = QStringLiteral("long"),
                  .update = true,
                  .tag = QStringLiteral("Tip"),
                  .tab = 20});
    o.add_column({.name = QStringLiteral("taskdate"),
                  .type = QStringLiteral("datetime"),
                  .update = true,
                  .tag = QStringLiteral("text"),
                  .tab = 30});
    o.add_column({.name = QStringLiteral("note"),
                  .type = QStringLiteral("char(50)"),
                  .update = true,
                  .tag = QStringLiteral("Y"),
                  .tab = 40});
    o.add_text(QStringLiteral("taskid_t"), dw_band::detail, {20, 0, 280, 64}, QStringLiteral("编号"));
    o.add_text(QStringLiteral("taskname_t"), dw_band::detail, {20, 80, 280, 64}, QStringLiteral("任务名称:"));
    // This caption ends with a full-width colon and the one before it with an ASCII colon, so both
    // forms occur. taskdate and note have no caption at all.
    o.add_text(QStringLiteral("taskvolume_t"), dw_band::detail, {20, 160, 280, 64}, QStringLiteral("音量："));
    // The fields are 80 units apart. The last one ends at 320 + 64 = 384, inside the group box of
    // 390 and the detail band of 400.
    o.place(QStringLiteral("taskid"), {311, 0, 300, 64});
    o.place(QStringLiteral("taskname"), {311, 80, 581, 64});
    o.place(QStringLiteral("taskvolume"), {311, 160, 300, 64});
    o.place(QStringLiteral("taskdate"), {311, 240, 300, 64});
    o.place(QStringLiteral("note"), {311, 320, 300, 64});
    o.add_groupbox(QStringLiteral("gb_1"), dw_band::detail, {0, 0, 1000, 390}, QString());
    return o;
}

// A grid of every task with captions taskname_t and taskvolume_t and a header line.
inline dw_object task_list() {
    dw_object o(QStringLiteral("d_task_list"), dw_presentation::grid);
    o.select = QStringLiteral("SELECT taskid, taskname, taskvolume FROM bc_t_task");
    o.update_table = QStringLiteral("bc_t_task");
    o.add_column(
        {.name = QStringLiteral("taskid"), .type = QStringLiteral("long"), .key = true, .update = true});
    o.add_column({.name = QStringLiteral("taskname"), .type = QStringLiteral("char(50)"), .update = true});
    o.add_column({.name = QStringLiteral("taskvolume"), .type = QStringLiteral("long"), .update = true});
    o.add_text(QStringLiteral("taskid_t"), dw_band::header, {0, 4, 200, 64}, QStringLiteral("编号"));
    o.add_text(QStringLiteral("taskname_t"), dw_band::header, {200, 4, 400, 64}, QStringLiteral("任务名称"));
    o.add_text(QStringLiteral("taskvolume_t"), dw_band::header, {600, 4, 300, 64}, QStringLiteral("音量"));
    // A header object that belongs to no column, unlike the captions beside it.
    o.add_compute(QStringLiteral("compute_1"), dw_band::header, {900, 4, 200, 64},
                  QStringLiteral("getrow()"));
    // Each column repeats the x and width of its caption, so the two line up.
    o.place(QStringLiteral("taskid"), {0, 8, 200, 64});
    o.place(QStringLiteral("taskname"), {200, 8, 400, 64});
    o.place(QStringLiteral("taskvolume"), {600, 8, 300, 64});
    return o;
}

// The middle of an object on a row, in the viewport's pixels.
inline QPoint object_at(const dw_control& dw, const QString& name, long row) {
    // The name must exist, because the result of find_item() is used as an index unchecked. Rows
    // count from 1, and the row is ignored for a header object. Scrolling is not taken into
    // account, so the point is right only while the control is scrolled to the top.
    const dw_object& o = dw.dataobject();
    const auto& it = o.items[o.find_item(name)];
    const int header = it.band == dw_band::header ? 0 : pby(o.attr(QStringLiteral("header.height")).toInt());
    // The height is converted to pixels before it is multiplied, so rounding is the same for each
    // row. On row 3 the object lies one header and two detail heights below its place in the band.
    const int detail = pby(o.attr(QStringLiteral("detail.height")).toInt());
    const QRect r(pbx(it.attr(QStringLiteral("x")).toInt()), pby(it.attr(QStringLiteral("y")).toInt()),
                  pbx(it.attr(QStringLiteral("width")).toInt()),
                  pby(it.attr(QStringLiteral("height")).toInt()));
    return r.center() + QPoint(0, it.band == dw_band::header ? 0 : header + int(row - 1) * detail);
}

// Types text as the keyboard would, Chinese included.
inline void type_text(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // The character travels as the event's text with no real key code, which is how one
        // without a key of its own can be typed. sendEvent() delivers at once, so the text has
        // arrived when the function returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

inline QVariant db_value(const QString& sql) {
    // Uses the connection of sqlca() itself, so changes not yet committed there are seen as well.
    QSqlQuery q(sqlca().database());
    // A failed statement and an empty result both answer an invalid QVariant.
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

class dw_fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect());
        ASSERT_TRUE(test_env::run_script(sqlca(), QString::fromUtf8(task_schema)))
            << sqlca().sqlerrtext.toStdString();
        // A window no test expects fails the test instead of waiting for a user.
        set_modal_hook([](QWidget* w) {
            // The failure is recorded and the window still closed, so the call that opened it
            // returns and the test can finish.
            ADD_FAILURE() << "unexpected window " << w->windowTitle().toStdString();
            w->close();
        });
    }
    test_env env;
    // Message boxes are collected here and do not reach the hook above, so a test that expects one
    // reads it from calls or last().
    message_box_recorder boxes;
};
