/*
 * Drives a pqx_o_dw with real loads, clicks and keys and compares its rows, properties and message
 * boxes with what is expected. The fixture puts a task_dw into a key_window: a load started with
 * of_retrieve goes through ue_retrieve, where the subclass notes the statement in force and then
 * fetches, while keys are collected by the window. A test gives the control a list or a form
 * first, and calls show when focus, clicks or selection matter. Modal error windows are answered
 * by a hook, because nobody is there to close them.
 */
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "dw_fixture.h"
#include "foundation/pqx_o_st.h"
#include "foundation/pqx_w_dberror.h"
#include "foundation/pqx_w_master.h"
#include "platform/runtime/modal.h"

namespace {

// A list that loads every task, records the SELECT each load ran with and the keys its window saw.
class task_dw : public pqx_o_dw {
  public:
    using pqx_o_dw::pqx_o_dw;
    QStringList selects;
    void ue_retrieve() override {
        pqx_o_dw::ue_retrieve();
        // Read before the fetch, while of_retrieve still has the condition spliced in; afterwards
        // the statement is back in its stored form.
        selects << describe(QStringLiteral("datawindow.table.select"));
        retrieve();
    }
};

class key_window : public pqx_w_master {
  public:
    std::vector<int> keys;
    long key(int k, uint) override {
        keys.push_back(k);
        return 0;
    }
};

class pqx_o_dw_test : public dw_fixture {
  protected:
    // The window must be active for setFocus to take effect, and the events must run before a test
    // sends clicks or keys.
    void show() {
        window.resize(700, 500);
        dw->setGeometry(0, 0, 700, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        dw->setFocus();
        QApplication::processEvents();
    }
    long selected_rows() const {
        long n = 0;
        for (long r = 1; r <= dw->rowcount(); ++r)
            n += dw->isselected(r) ? 1 : 0;
        return n;
    }
    // Gives the names in display order, which is how the sort tests see their result. No name may
    // be null, since each value is dereferenced.
    QStringList names() const {
        QStringList n;
        for (long r = 1; r <= dw->rowcount(); ++r)
            n << *dw->getitemstring(r, QStringLiteral("taskname"));
        return n;
    }
    // Declared before dw, whose initialiser takes its address; members are built in declaration
    // order.
    key_window window;
    task_dw* dw = new task_dw(&window);
};

TEST_F(pqx_o_dw_test, StartsBoundToSqlcaAndReadOnly) {
    dw->set_dataobject(task_list());
    EXPECT_EQ(dw->retrieve(), 3);
    EXPECT_EQ(dw->gettransobject(), &sqlca());
    EXPECT_TRUE(dw->of_getreadonly());
    EXPECT_EQ(dw->of_setreadonly(std::nullopt), 1);
    EXPECT_FALSE(dw->of_getreadonly());
    EXPECT_EQ(dw->of_setreadonly(true), 1);
    EXPECT_TRUE(dw->of_getreadonly());
}

TEST_F(pqx_o_dw_test, RowColoursAndFullRowSelectionAreSwitchedOnPerControl) {
    dw->ib_rowcolor = true;
    dw->ib_fullrowselect = true;
    dw->set_dataobject(task_list());
    show();
    EXPECT_TRUE(dw->describe(QStringLiteral("DataWindow.Detail.Color")).contains("rgb(236,236,230)"));
    // Row 1 is selected after the load, and the later scroll to row 3 moves the selection instead
    // of adding a second row.
    dw->of_retrieve(QString());
    QApplication::processEvents();
    EXPECT_EQ(selected_rows(), 1);
    EXPECT_TRUE(dw->isselected(1));
    dw->scrolltorow(3);
    EXPECT_EQ(selected_rows(), 1);
    EXPECT_TRUE(dw->isselected(3));
}

TEST_F(pqx_o_dw_test, CheckReportsTheFirstEmptyRequiredFieldAndPutsTheCursorThere) {
    dw->set_dataobject(task_form());
    show();
    EXPECT_TRUE(dw->of_check()) << "no rows";
    EXPECT_TRUE(boxes.calls.empty());

    // Fills the three required fields, so that each case fails only through what it empties
    // afterwards.
    auto complete = [](pqx_o_dw& d, long r) {
        d.setitem(r, QStringLiteral("taskname"), QStringLiteral("早操"));
        d.setitem(r, QStringLiteral("taskvolume"), 0);
        d.setitem(r, QStringLiteral("taskdate"), QDateTime(QDate(2024, 3, 4), QTime(0, 0)));
    };
    struct row {
        int rows;
        std::vector<std::pair<long, const char*>> emptied;  // row, column
        QString text;
        long row;
        QString column;
    };
    // The fifth case fixes the search order: with taskvolume empty in rows 2 and 3 and taskname
    // empty in row 3, the answer is row 3, taskname, so an earlier column wins over an earlier
    // row. The sixth agrees: taskvolume in row 2 comes before taskdate in row 3. The row number is
    // in the text only when there are several rows, and taskdate is reported under its column name
    // where the other two have a caption.
    const row cases[] = {
        {1, {{1, "taskname"}}, "字段:任务名称,没有输入数据,请输入!", 1, "taskname"},
        {1, {{1, "taskvolume"}}, "字段:音量：,没有输入数据,请输入!", 1, "taskvolume"},
        {1, {{1, "taskdate"}}, "字段:taskdate,没有输入数据,请输入!", 1, "taskdate"},
        {3, {{3, "taskname"}}, "第3行,字段:任务名称,没有输入数据,请输入!", 3, "taskname"},
        {3,
         {{3, "taskvolume"}, {2, "taskvolume"}, {3, "taskname"}},
         "第3行,字段:任务名称,没有输入数据,请输入!",
         3,
         "taskname"},
        {3, {{2, "taskvolume"}, {3, "taskdate"}}, "第2行,字段:音量：,没有输入数据,请输入!", 2, "taskvolume"},
    };
    for (const row& c : cases) {
        dw->reset();
        for (int r = 1; r <= c.rows; ++r)
            complete(*dw, dw->insertrow(0));
        // note is empty in the last row too, and must not be the field that is reported.
        dw->setitem(c.rows, QStringLiteral("note"), QVariant());
        for (const auto& [r, column] : c.emptied)
            dw->setitem(
                r, QString::fromLatin1(column),
                QString::fromLatin1(column) == "taskname" ? QVariant(QStringLiteral("  ")) : QVariant());
        // Starts from row 1, so ending in row 2 or 3 shows that of_check moved the cursor.
        dw->setrow(1);
        boxes.calls.clear();
        EXPECT_FALSE(dw->of_check()) << c.text.toStdString();
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.last().title, "提示");
        EXPECT_EQ(boxes.last().text, c.text);
        EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
        EXPECT_EQ(dw->getrow(), c.row);
        EXPECT_EQ(dw->getcolumnname(), c.column);
        EXPECT_TRUE(dw->hasFocus() || dw->isAncestorOf(QApplication::focusWidget()));
    }

    // Number 0 is data; a tag without "t" (the note) is not required.
    dw->reset();
    complete(*dw, dw->insertrow(0));
    boxes.calls.clear();
    EXPECT_TRUE(dw->of_check());
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(pqx_o_dw_test, AttributeListsAndTransparentFields) {
    dw->set_dataobject(task_form());
    dw->modify(QStringLiteral("taskname.tag='a\t\tb'"));
    QStringList list{"old", "old", "old", "kept"};
    // The tag splits at the tabs into a, an empty piece and b, which overwrite the first three
    // entries; the fourth lies beyond the returned count of 3 and keeps its value. Further down,
    // note.initial yields no pieces and gives 0, and an object that does not exist gives -1.
    EXPECT_EQ(dw->of_getattriblist(QStringLiteral("taskname.tag"), list), 3);
    EXPECT_EQ(list, (QStringList{"a", "", "b", "kept"}));
    EXPECT_EQ(dw->of_getattriblist(QStringLiteral("taskdate.tag"), list), 0 + 1);
    EXPECT_EQ(dw->of_getattriblist(QStringLiteral("note.initial"), list), 0);
    EXPECT_EQ(dw->of_getattriblist(QStringLiteral("nosuch.tag"), list), -1);

    dw->of_settransparent();
    // Columns and a caption get background mode 1; the group box gb_1 must not.
    for (const char* name : {"taskname", "taskname_t", "taskdate"})
        EXPECT_EQ(dw->describe(QString::fromLatin1(name) + ".background.mode"), "1") << name;
    EXPECT_NE(dw->describe(QStringLiteral("gb_1.background.mode")), "1");
}

TEST_F(pqx_o_dw_test, HeaderClicksSortUpAndDownWithTheArrow) {
    dw->set_dataobject(task_list());
    show();
    dw->retrieve();
    auto click = [&](const char* caption) {
        QTest::mouseClick(dw->viewport(), Qt::LeftButton, {},
                          object_at(*dw, QString::fromLatin1(caption), 0));
    };
    click("taskname_t");
    EXPECT_EQ(names(), (QStringList{"早操", "午休", "上课"})) << "sorting is off";
    // An answer of ! means that the object does not exist, so no arrow has been made.
    EXPECT_EQ(dw->describe(QStringLiteral("p_taskname.type")), "!");

    dw->ib_clickheadersort = true;
    const QStringList ascending = {"上课", "午休", "早操"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    struct step {
        QStringList order;
        const char* picture;
        const char* direction;
    };
    // The third click shows that the direction alternates: A, D and A again. After each sort the
    // one selected row must also be the current row.
    for (const step& s : {step{ascending, "res\\down.bmp", "A"}, step{descending, "res\\up.bmp", "D"},
                          step{ascending, "res\\down.bmp", "A"}}) {
        click("taskname_t");
        EXPECT_EQ(names(), s.order);
        EXPECT_EQ(dw->describe(QStringLiteral("p_taskname.filename")), s.picture);
        EXPECT_EQ(dw->is_sorttype, s.direction);
        EXPECT_EQ(dw->is_ordercol, "taskname");
        EXPECT_EQ(selected_rows(), 1);
        EXPECT_TRUE(dw->isselected(dw->getrow()));
    }
    EXPECT_EQ(dw->describe(QStringLiteral("p_taskname.band")), "foreground");
    EXPECT_EQ(dw->describe(QStringLiteral("p_taskname.y")), "24");

    // taskname was left at A, yet this column begins with its own ascending order instead of
    // flipping to D, and the arrow moves with it.
    click("taskvolume_t");
    EXPECT_EQ(names(), (QStringList{"午休", "上课", "早操"}));
    EXPECT_EQ(dw->describe(QStringLiteral("p_taskname.type")), "!") << "the old arrow is gone";
    EXPECT_EQ(dw->describe(QStringLiteral("p_taskvolume.filename")), "res\\down.bmp");

    // A header object without text and a click on a row sort nothing.
    click("compute_1");
    QTest::mouseClick(dw->viewport(), Qt::LeftButton, {}, object_at(*dw, QStringLiteral("taskname"), 2));
    EXPECT_EQ(dw->is_ordercol, "taskvolume");
    EXPECT_EQ(names(), (QStringList{"午休", "上课", "早操"}));

    for (const char* file : {":/res/up.bmp", ":/res/down.bmp"})
        EXPECT_EQ(QPixmap(QString::fromLatin1(file)).size(), QSize(11, 8)) << file;
}

TEST_F(pqx_o_dw_test, AHeaderSortHoldsUntilTheNextRetrieveWhichBringsBackTheListsOwnOrder) {
    // The three orders differ from each other, so the names alone tell which sort is in force.
    const QStringList by_volume = {"午休", "上课", "早操"}, by_id = {"早操", "午休", "上课"},
                      by_name = {"上课", "午休", "早操"};
    struct own_order {
        const char* sort;  // the list's own criteria; none: the order the rows come in
        QStringList rows;
    };
    for (const own_order& own : {own_order{"taskvolume A", by_volume}, own_order{"", by_id}}) {
        SCOPED_TRACE(own.sort);
        dw_object o = task_list();
        // Fixes the order in which the rows arrive, which is the expected result when the list has
        // no criteria.
        o.select += QStringLiteral(" ORDER BY taskid");
        o.sort = QString::fromLatin1(own.sort);
        dw->set_dataobject(o);
        dw->ib_clickheadersort = true;
        show();
        dw->retrieve();
        ASSERT_EQ(names(), own.rows);
        auto click = [&] {
            QTest::mouseClick(dw->viewport(), Qt::LeftButton, {},
                              object_at(*dw, QStringLiteral("taskname_t"), 0));
        };
        click();
        ASSERT_EQ(names(), by_name);
        // Until the rows are fetched again, a plain sort keeps the clicked order.
        dw->sort();
        EXPECT_EQ(names(), by_name);

        dw->retrieve();
        EXPECT_EQ(names(), own.rows);
        EXPECT_EQ(dw->describe(QStringLiteral("p_taskname.type")), "!") << "no arrow for a sort that is gone";
        EXPECT_EQ(dw->is_ordercol, "");
        // A click after the retrieve starts over, ascending.
        click();
        EXPECT_EQ(names(), by_name);
        EXPECT_EQ(dw->is_sorttype, "A");
        dw->retrieve();
        EXPECT_EQ(names(), own.rows);
    }
    // A sort a script set after the click is the script's, and stays.
    dw->ib_clickheadersort = true;
    QTest::mouseClick(dw->viewport(), Qt::LeftButton, {}, object_at(*dw, QStringLiteral("taskname_t"), 0));
    // Replaces the criteria left by the click; the rows then come in by_volume reversed, not in
    // the list's own by_id order.
    dw->setsort(QStringLiteral("taskvolume D"));
    dw->retrieve();
    EXPECT_EQ(names(), (QStringList{"早操", "上课", "午休"}));
}

TEST_F(pqx_o_dw_test, DatabaseErrorGoesToTheErrorWindowAndTheUpdateFails) {
    dw->set_dataobject(task_list());
    dw->retrieve();
    const long r = dw->insertrow(0);
    // Task 1 exists already, so the insert is rejected for its duplicate key.
    dw->setitem(r, QStringLiteral("taskid"), 1);
    dw->setitem(r, QStringLiteral("taskname"), QStringLiteral("重复"));
    QString code, text;
    int windows = 0;
    // Plays the user: the error window is modal, so the hook reads both fields and presses cancel
    // to let of_update return. A window of another type fails the test.
    set_modal_hook([&](QWidget* w) {
        auto* e = qobject_cast<pqx_w_dberror*>(w);
        ASSERT_NE(e, nullptr);
        ++windows;
        code = e->st_errcode->text();
        text = e->mle_errtext->toPlainText();
        e->cb_cancel->click();
    });
    EXPECT_FALSE(dw->of_update());
    EXPECT_EQ(windows, 1);
    EXPECT_FALSE(code.isEmpty());
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(boxes.calls.empty()) << "no message box of the engine's own";
    EXPECT_TRUE(dw->of_getchanged()) << "the change stays flagged";
    sqlca().rollback();

    // Only the key changes. The row is still flagged, so the next of_update sends it again.
    dw->setitem(r, QStringLiteral("taskid"), 4);
    EXPECT_TRUE(dw->of_update());
    EXPECT_TRUE(dw->of_getchanged()) << "flags stay until of_resetupdate";
    dw->of_resetupdate();
    EXPECT_FALSE(dw->of_getchanged());
    EXPECT_TRUE(sqlca().commit());
    EXPECT_EQ(db_value("select taskname from bc_t_task where taskid = 4").toString(), "重复");
}

TEST_F(pqx_o_dw_test, ConditionalRetrieveSplicesOnceAndRestoresTheStatement) {
    dw->set_dataobject(task_list());
    struct row {
        QString stored, condition, ran;
    };
    // The condition goes in front of GROUP BY or ORDER BY, whichever comes first, or at the end
    // when neither is found. An existing WHERE gets it joined with and; otherwise a WHERE is
    // added. Keywords are found in upper, lower or mixed case, and the blanks are compared
    // exactly. In the first case taskid = 2 lands between taskvolume > 10 and ORDER BY; in the
    // fourth the condition stands before group by, and the lower-case where comes back as WHERE.
    const row cases[] = {
        {"SELECT taskid, taskname, taskvolume FROM bc_t_task WHERE taskvolume > 10 ORDER BY taskid",
         "taskid = 2",
         "SELECT taskid, taskname, taskvolume FROM bc_t_task WHERE taskvolume > 10  and   (taskid = 2)   "
         "ORDER BY "
         "taskid"},
        {"SELECT taskid, taskname, taskvolume FROM bc_t_task", "taskid = 2",
         "SELECT taskid, taskname, taskvolume FROM bc_t_task WHERE   (taskid = 2)  "},
        {"select taskid, taskname, max(taskvolume) as taskvolume from bc_t_task Group By taskid, taskname",
         "taskid = 2",
         "select taskid, taskname, max(taskvolume) as taskvolume from bc_t_task  WHERE   (taskid = 2)   "
         "Group By "
         "taskid, taskname"},
        {"SELECT taskid, taskname, taskvolume FROM bc_t_task where taskid < 3 group by taskid, taskname, "
         "taskvolume order by taskid",
         "taskvolume = 20",
         "SELECT taskid, taskname, taskvolume FROM bc_t_task WHERE taskid < 3  and   (taskvolume = 20)   "
         "group "
         "by taskid, taskname, taskvolume order by taskid"},
        // A keyword after a line break is not found.
        {"SELECT taskid, taskname, taskvolume FROM bc_t_task\nORDER BY taskid", "taskid = 2",
         "SELECT taskid, taskname, taskvolume FROM bc_t_task\nORDER BY taskid WHERE   (taskid = 2)  "},
    };
    // The last statement is not valid SQL: its retrieve ends in the database-error window.
    int errors = 0;
    // Closing the error window lets the failing retrieve return; a total of one error shows that
    // the other four statements ran without one.
    set_modal_hook([&](QWidget* w) {
        ++errors;
        w->close();
    });
    for (const row& c : cases) {
        dw->modify(QStringLiteral("datawindow.table.select = \"%1\"").arg(c.stored));
        dw->selects.clear();
        dw->of_retrieve(c.condition);
        ASSERT_EQ(dw->selects.size(), 1);
        EXPECT_EQ(dw->selects.front(), c.ran);
        // The stored statement must be back after each load, or the conditions would pile up from
        // one call to the next.
        EXPECT_EQ(dw->describe(QStringLiteral("datawindow.table.select")), c.stored);
    }
    EXPECT_EQ(errors, 1);
    // The loop ends on the statement with the line break, where a condition would fail again, so a
    // plain one takes its place.
    dw->modify(
        QStringLiteral("datawindow.table.select = \"SELECT taskid, taskname, taskvolume FROM bc_t_task\""));
    EXPECT_EQ(dw->of_retrieve(QStringLiteral("taskname = '午休'")), 1);
    EXPECT_EQ(*dw->getitemstring(1, QStringLiteral("taskname")), "午休");
    EXPECT_EQ(dw->of_retrieve(QString()), 3);
    EXPECT_EQ(dw->selects.back(), "SELECT taskid, taskname, taskvolume FROM bc_t_task");
}

TEST_F(pqx_o_dw_test, KeysReachTheWindowAndEnterMovesToTheNextFieldWhenSwitchedOn) {
    dw->set_dataobject(task_form());
    show();
    dw->retrieve({1});
    dw->of_setreadonly(false);
    dw->setcolumn(QStringLiteral("taskname"));
    QApplication::processEvents();
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dw->getcolumnname(), "taskname") << "Enter is the platform's without ib_entertab";
    dw->ib_entertab = true;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dw->getcolumnname(), "taskvolume");
    EXPECT_EQ(dw->getrow(), 1);
    // Each Enter reached the window; the Tab it became too.
    EXPECT_EQ(window.keys, (std::vector<int>{13, 13, 9}));
}

}  // namespace
