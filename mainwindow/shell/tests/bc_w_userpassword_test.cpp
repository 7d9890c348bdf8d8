/*
 * Drives the password-change window through its save action and checks the message boxes shown,
 * the text left in the edits and the hash stored in bc_t_user. The constructor signs in op1 with
 * the password "old" and opens the window; save() fills the three edits and runs ue_save(), and
 * op1_password() reads back what was committed. Two tests go another way: one presses Enter from
 * edit to edit, the other clicks the main window's password link and looks at which windows open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/globals.h"
#include "app/password_form.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_sle.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/bc_w_userpassword.h"
#include "mainwindow/shell/tests/shell_fixture.h"
#include "platform/sql/transaction.h"

namespace {

class userpassword_test : public shell_fixture {
  protected:
    // w is a member, so it is constructed before this body runs, while the user globals are still
    // empty from the base fixture's reset. The row and the globals are therefore set first and
    // on_open() comes last, so that it sees the signed-in user.
    userpassword_test() {
        add_user(QStringLiteral("op1"), QStringLiteral("值班员"), QStringLiteral("old"));
        gs_userid = QStringLiteral("op1");
        gs_username = QStringLiteral("值班员");
        gb_login = true;
        w.on_open();
    }
    void save(const QString& old_password, const QString& new_password, const QString& sure) {
        w.sle_old_password->setText(old_password);
        w.sle_new_password->setText(new_password);
        w.sle_sure_password->setText(sure);
        w.ue_save();
    }
    QString op1_password() {
        // Ends the open transaction before reading. A change that ue_save() made but never
        // committed is dropped here, so the value returned is one that was really committed.
        sqlca().rollback();
        QString stored;
        sqlca().select_into(QStringLiteral("select userpassword from bc_t_user where userid = 'op1'"), {},
                            {stored});
        return stored;
    }
    bc_w_userpassword w;
};

}  // namespace

TEST_F(userpassword_test, the_title_names_the_user) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("值班员(op1) 修改密码"));
}

TEST_F(userpassword_test, a_wrong_old_password_is_reported_before_the_new_ones_are_looked_at) {
    // Both checks would fail here: the old password is wrong and "a" differs from "b". A single
    // box about the old password shows which check comes first.
    save(QStringLiteral("wrong"), QStringLiteral("a"), QStringLiteral("b"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, QStringLiteral("错误"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("旧密码错误!"));
    EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
    EXPECT_TRUE(w.sle_old_password->text().isEmpty());
    EXPECT_TRUE(password_form::verify(op1_password(), QStringLiteral("old")));
}

TEST_F(userpassword_test, new_entries_must_agree_apart_from_surrounding_blanks) {
    // The entries differ only in case, so this also fixes the comparison as case-sensitive.
    save(QStringLiteral("old"), QStringLiteral("New"), QStringLiteral("new"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, QStringLiteral("提示"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("新密码和确认密码不一致,请检查!"));
    EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
    EXPECT_EQ(w.sle_old_password->text(), QStringLiteral("old"));
    EXPECT_TRUE(w.sle_new_password->text().isEmpty());
    EXPECT_TRUE(w.sle_sure_password->text().isEmpty());
    EXPECT_TRUE(password_form::verify(op1_password(), QStringLiteral("old")));

    // The refusal left "old" in its edit, so only the two new entries are typed again. Both trim
    // to "new", and verifying against "new" below shows that the blanks are not stored either.
    w.sle_new_password->setText(QStringLiteral("  new"));
    w.sle_sure_password->setText(QStringLiteral("new  "));
    w.ue_save();
    // Still the one box of the first attempt: a successful save shows none.
    EXPECT_EQ(boxes.calls.size(), 1u);
    const QString stored = op1_password();
    EXPECT_TRUE(password_form::is_stored_form(stored));
    EXPECT_TRUE(password_form::verify(stored, QStringLiteral("new")));
}

TEST_F(userpassword_test, an_empty_new_password_is_stored_hashed) {
    // An empty new password is allowed. What is stored is the hash of the empty text, not an empty
    // column.
    save(QStringLiteral("old"), QString(), QString());
    EXPECT_TRUE(boxes.calls.empty());
    const QString stored = op1_password();
    EXPECT_TRUE(password_form::is_stored_form(stored));
    EXPECT_TRUE(password_form::verify(stored, QString()));
}

TEST_F(userpassword_test, a_failed_write_is_rolled_back_and_reported) {
    // The trigger blocks updates only, so the old password can still be read and verified, and the
    // failure comes at the write itself.
    refuse_updates(QStringLiteral("bc_t_user"));
    save(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, QStringLiteral("错误"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("密码修改失败!"));
    EXPECT_EQ(w.sle_new_password->text(), QStringLiteral("new"));
    EXPECT_TRUE(password_form::verify(op1_password(), QStringLiteral("old")));
}

TEST_F(userpassword_test, enter_moves_from_edit_to_edit_and_never_saves) {
    w.show();
    // Qt gives the keyboard focus only within an active window; without this focusWidget() could
    // be null in the loop.
    QApplication::setActiveWindow(&w);
    w.sle_old_password->setFocus();
    // Each press goes to the widget that has the focus at that moment: old to new, new to sure,
    // sure to the OK button. The edits were never filled, so a save would have raised the
    // wrong-password box; no box means no save.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cb_ok);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(userpassword_test, the_password_link_logs_in_first_and_then_opens_the_password_window) {
    gb_login = false;
    gs_userid.clear();
    bc_w_main main;
    modal_handlers.push_back([](QWidget*) {});  // the login is cancelled
    emit main.shl_password->clicked();
    // Only the login is listed: when it is cancelled the password window does not follow.
    EXPECT_EQ(opened_windows, QStringList{QStringLiteral("bc_w_login")});

    opened_windows.clear();
    gb_login = true;
    emit main.shl_password->clicked();
    EXPECT_EQ(opened_windows, QStringList{QStringLiteral("bc_w_userpassword")});
}

// A database kept from before may hold two rows of one id.
TEST_F(userpassword_test, only_the_row_the_old_password_verified_against_changes) {
    // The rebuilt table is keyed by autoid and leaves userid free to repeat, so op1 can be added
    // twice. The constructor's row goes with the old table, and the new rows are read back below
    // as autoid 1 and 2.
    sql(QStringLiteral(
        "drop table bc_t_user; create table bc_t_user (autoid integer primary key autoincrement, "
        "userid varchar(10), username varchar(50), userpassword varchar(128), right1 integer, "
        "right2 integer, right3 integer, right4 integer, right5 integer, right6 integer, "
        "right7 integer, right8 integer, right9 integer)"));
    add_user(QStringLiteral("op1"), QStringLiteral("甲"), QStringLiteral("one"));
    add_user(QStringLiteral("op1"), QStringLiteral("乙"), QStringLiteral("two"));
    // "two" verifies against the second row only. An update by userid would have changed both
    // rows, and the first would no longer verify against "one".
    save(QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("three"));
    EXPECT_TRUE(boxes.calls.empty());
    sqlca().rollback();
    EXPECT_TRUE(password_form::verify(stored_password(1), QStringLiteral("one")));
    EXPECT_TRUE(password_form::verify(stored_password(2), QStringLiteral("three")));
}
