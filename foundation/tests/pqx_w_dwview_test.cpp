/*
 * Takes a pqx_w_dwview record window from opening to closing: opened with a parameter string,
 * filled in, saved or given up, and closed with a result. Field 1 of the string selects the mode,
 * N for a new record, E to edit and V to view, and field 2 names the record to load. The helper
 * open shows the window while the modal hook plays the user by running the test's lambda inside
 * it. The string it returns is T after a save and empty otherwise.
 */
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "dw_fixture.h"
#include "foundation/pqx_o_st.h"
#include "foundation/pqx_w_dberror.h"
#include "foundation/pqx_w_dwview.h"
#include "platform/runtime/named_event.h"

namespace {

// A record window over bc_t_task: its title is the record's name, its form loads the task of field 2.
class task_window : public pqx_w_dwview {
  public:
    task_window() {
        setWindowTitle(QStringLiteral("播音任务"));
        dw_1->set_dataobject(task_form());
        // The form's data is loaded through this event; for "#1E#2 2 #3" field 2 gives 2, so the
        // form shows task 2.
        connect(dw_1, &pqx_o_dw::event_ue_retrieve, this,
                [this] { dw_1->retrieve({wf_getparm(2).toInt()}); });
    }
};

class pqx_w_dwview_test : public dw_fixture {
  protected:
    // Opens the window with `parm`; `inside` acts in it (the window is shown and active) and
    // database-error windows are closed and counted.
    QString open(const QString& parm, std::function<void()> inside) {
        // The hook also runs for an error window that a save opens while inside is still at work.
        // That window is recorded and dismissed at once, which lets the save return.
        set_modal_hook([this, inside](QWidget* w) {
            if (auto* e = qobject_cast<pqx_w_dberror*>(w)) {
                errors << e->mle_errtext->toPlainText();
                e->cb_cancel->click();
                return;
            }
            QApplication::setActiveWindow(w);
            inside();
            // Still visible means that the steps in inside did not close the window. The flag
            // keeps that for the test, and ib_edit is cleared because a window with changes would
            // ask before closing.
            if (w->isVisible()) {
                still_open = true;
                // The test is done with it: close without a question.
                window.ib_edit = false;
                window.close();
            }
        });
        return open_with_parm(&window, parm);
    }
    // Types into the form's field of that column and leaves it, as the user would.
    void type_into(const char* column, const QString& text) {
        window.dw_1->setcolumn(QString::fromLatin1(column));
        // The events must run before the focus widget is the QLineEdit of the column just set.
        QApplication::processEvents();
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr) << column;
        field->selectAll();
        type_text(field, text);
    }
    // Sets the values directly in row 1, without the field editor. taskname is left out: a test
    // types it, or leaves it empty to get the message about a required field.
    void fill_new(int id) {
        window.dw_1->setitem(1, QStringLiteral("taskid"), id);
        window.dw_1->setitem(1, QStringLiteral("taskvolume"), 60);
        window.dw_1->setitem(1, QStringLiteral("taskdate"), QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
        window.dw_1->setitem(1, QStringLiteral("note"), QStringLiteral("a"));
    }
    long tasks() { return db_value("select count(*) from bc_t_task").toInt(); }

    task_window window;
    QStringList errors;
    bool still_open = false;
};

// The row that new mode inserts does not count as a change by itself, so Escape closes without a
// question.
TEST_F(pqx_w_dwview_test, NewModeGivesOneEditableRowAndClosingUntouchedAsksNothing) {
    QString title;
    long rows = 0;
    bool readonly = true;
    EXPECT_EQ(open("#1N#2",
                   [&] {
                       title = window.windowTitle();
                       rows = window.dw_1->rowcount();
                       readonly = window.dw_1->of_getreadonly();
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                   }),
              "");
    EXPECT_EQ(title, "增加播音任务");
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(readonly);
    EXPECT_FALSE(still_open);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(pqx_w_dwview_test, ChangesAreAskedAboutAndYesKeepsTheWindowOpenUntilSaved) {
    boxes.answers = {1};  // Yes: stay
    bool open_after_question = false, edited_after_question = false;
    EXPECT_EQ(open("#1N#2",
                   [&] {
                       type_into("taskname", QStringLiteral("晨会"));
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                       open_after_question = window.isVisible();
                       edited_after_question = window.ib_edit;
                       // Yes only keeps the window open and does not save: the table still has its
                       // three tasks.
                       EXPECT_EQ(tasks(), 3);
                       fill_new(4);
                       window.cb_save->click();
                   }),
              "T");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, "询问");
    EXPECT_EQ(boxes.last().text, "数据已经变动,要保存吗?");
    EXPECT_EQ(boxes.last().icon, mb_icon::question);
    EXPECT_EQ(boxes.last().buttons, mb_buttons::yesno);
    EXPECT_EQ(boxes.last().default_button, 1);
    EXPECT_TRUE(open_after_question);
    EXPECT_TRUE(edited_after_question);
    EXPECT_FALSE(still_open);
    EXPECT_EQ(db_value("select taskname from bc_t_task where taskid = 4").toString(), "晨会");
}

TEST_F(pqx_w_dwview_test, NoDropsTheChanges) {
    // 2 is No: the window closes with the empty result, and task 2 keeps its name.
    boxes.answers = {2};
    EXPECT_EQ(open("#1E#2 2 #3",
                   [&] {
                       type_into("taskname", QStringLiteral("改名"));
                       window.cb_cancel->click();
                   }),
              "");
    EXPECT_FALSE(still_open);
    EXPECT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(db_value("select taskname from bc_t_task where taskid = 2").toString(), "午休");
}

TEST_F(pqx_w_dwview_test, EditModeSavesTheRecordOfFieldTwo) {
    QString title, loaded;
    EXPECT_EQ(open("#1E#2 2 #3",
                   [&] {
                       title = window.windowTitle();
                       loaded = *window.dw_1->getitemstring(1, QStringLiteral("taskname"));
                       type_into("taskname", QStringLiteral("午睡"));
                       window.cb_save->click();
                   }),
              "T");
    EXPECT_EQ(title, "编辑播音任务");
    EXPECT_EQ(loaded, "午休");
    // A save also clears the edit mark and the update flags, so closing finds nothing to ask
    // about.
    EXPECT_FALSE(window.ib_edit);
    EXPECT_FALSE(window.dw_1->of_getchanged());
    EXPECT_EQ(db_value("select taskname from bc_t_task where taskid = 2").toString(), "午睡");
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(pqx_w_dwview_test, ViewModeIsReadOnlyTransparentAndNeverAsks) {
    QString title, mode;
    bool save_enabled = true, readonly = false;
    EXPECT_EQ(open("#1V#2 1#3",
                   [&] {
                       title = window.windowTitle();
                       save_enabled = window.cb_save->isEnabled();
                       readonly = window.dw_1->of_getreadonly();
                       mode = window.dw_1->describe(QStringLiteral("taskname.background.mode"));
                       EXPECT_EQ(*window.dw_1->getitemstring(1, QStringLiteral("taskname")), "早操");
                       window.close();
                   }),
              "");
    EXPECT_EQ(title, "查看播音任务");
    EXPECT_FALSE(save_enabled);
    EXPECT_TRUE(readonly);
    EXPECT_EQ(mode, "1");
    EXPECT_FALSE(still_open);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(pqx_w_dwview_test, AMissingRequiredFieldStopsTheSave) {
    EXPECT_EQ(open("#1N#2",
                   [&] {
                       // Sets everything but taskname, and that is the one field the message
                       // names.
                       fill_new(4);
                       window.cb_save->click();
                       EXPECT_TRUE(window.isVisible());
                   }),
              "");
    // The refused save left the window open and the helper closed it, hence the empty result.
    EXPECT_TRUE(still_open);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, "字段:任务名称,没有输入数据,请输入!");
    EXPECT_EQ(tasks(), 3);
}

TEST_F(pqx_w_dwview_test, AFailedUpdateRollsBackAndASecondSaveSendsTheCorrectedRecord) {
    EXPECT_EQ(open("#1N#2",
                   [&] {
                       type_into("taskname", QStringLiteral("晨会"));
                       fill_new(1);  // the key of an existing task
                       window.cb_save->click();
                       EXPECT_TRUE(window.isVisible());
                       EXPECT_EQ(errors.size(), 1);
                       // The rejected row stays in the form as a new one, so correcting the key is
                       // enough for the second save to insert it.
                       window.dw_1->setitem(1, QStringLiteral("taskid"), 4);
                       window.cb_save->click();
                   }),
              "T");
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(tasks(), 4);
    EXPECT_EQ(db_value("select taskname from bc_t_task where taskid = 4").toString(), "晨会");
}

TEST_F(pqx_w_dwview_test, ASaveInsideAnotherUnitOfWorkIsRefusedAndKeepsTheInput) {
    EXPECT_EQ(open("#1E#2 2 #3",
                   [&] {
                       type_into("taskname", QStringLiteral("午睡"));
                       {
                           // While this unit lives, the window's save is refused with a message
                           // box instead of an error window. It ends at the closing brace, so the
                           // same click after it goes through.
                           sql_unit other;
                           window.cb_save->click();
                           EXPECT_TRUE(window.isVisible());
                       }
                       EXPECT_EQ(*window.dw_1->getitemstring(1, QStringLiteral("taskname")), "午睡");
                       window.cb_save->click();
                   }),
              "T");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, "另一个保存操作正在进行，请稍后再试！");
    EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
    EXPECT_EQ(db_value("select taskname from bc_t_task where taskid = 2").toString(), "午睡");
}

TEST_F(pqx_w_dwview_test, AnUnknownModeOpensAnEmptyFormThatNeverSaves) {
    QString title;
    bool save_enabled = true;
    // The mode is case-sensitive: n is not N, so there is no row, no prefix in the title and no
    // save.
    EXPECT_EQ(open("#1n#2",
                   [&] {
                       title = window.windowTitle();
                       save_enabled = window.cb_save->isEnabled();
                       EXPECT_EQ(window.dw_1->rowcount(), 0);
                       // Sends the event past the disabled button; without a known mode it must
                       // neither save nor close the window.
                       trigger_event(&window, "ue_save");
                       EXPECT_TRUE(window.isVisible());
                       window.cb_cancel->click();
                   }),
              "");
    EXPECT_EQ(title, "播音任务");
    EXPECT_FALSE(save_enabled);
    EXPECT_FALSE(still_open);
}

// A note must name a row of bc_t_note; the database checks it only at COMMIT.
class deferred_check_test : public pqx_w_dwview_test {
  protected:
    // The driver setting must be in odbc.ini before the base SetUp, because it is read when the
    // connection is made. Appending keeps what the file holds and adds the line to its last
    // section.
    void SetUp() override {
        QFile ini(env.root() + QStringLiteral("/odbc.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("FKSupport=1\n");
        ini.close();
        pqx_w_dwview_test::SetUp();
        // bc_t_note comes first, as the new bc_t_task refers to it. The recreated bc_t_task is
        // empty, unlike the one it replaces, which has three tasks in the other tests.
        ASSERT_TRUE(test_env::run_script(
            sqlca(), QStringLiteral("create table bc_t_note (note varchar(50) primary key);"
                                    "insert into bc_t_note values ('a');"
                                    "drop table bc_t_task;"
                                    "create table bc_t_task (taskid integer not null primary key, "
                                    "taskname varchar(50), taskvolume integer, taskdate timestamp, "
                                    "note varchar(50) references bc_t_note (note) deferrable "
                                    "initially deferred)")))
            << sqlca().sqlerrtext.toStdString();
    }
};

TEST_F(deferred_check_test, AFailedCommitIsReportedRolledBackAndTheWindowStaysOpen) {
    EXPECT_EQ(open("#1N#2",
                   [&] {
                       type_into("taskname", QStringLiteral("晨会"));
                       fill_new(4);
                       window.dw_1->setitem(1, QStringLiteral("note"), QStringLiteral("no such note"));
                       // The insert itself passes here and the commit fails. The rollback takes
                       // the row out of the table while the form keeps it flagged, so the second
                       // save sends it again.
                       window.cb_save->click();
                       EXPECT_TRUE(window.isVisible());
                       EXPECT_TRUE(window.dw_1->of_getchanged()) << "the changes are kept for another save";
                       window.dw_1->setitem(1, QStringLiteral("note"), QStringLiteral("a"));
                       window.cb_save->click();
                   }),
              "T");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains("FOREIGN KEY", Qt::CaseInsensitive)) << errors.front().toStdString();
    // One row, because the table started empty and the first attempt was rolled back.
    EXPECT_EQ(tasks(), 1);
    EXPECT_EQ(db_value("select note from bc_t_task where taskid = 4").toString(), "a");
}

}  // namespace
