/*
 * Checks the user list and its buttons against a real table: who may use them, what they ask, and
 * what is stored afterwards. The list on screen and the rows of bc_t_user are separate, so the
 * tests read both, the list through row_of and the table through password_of. A record window
 * blocks the click that opens it, so its answer is queued first with next_user_window and runs
 * inside that click. Message texts are collected in boxes, and the short success and failure
 * notices are counted with popups.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include "app/globals.h"
#include "app/installation.h"
#include "app/password_form.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dberror.h"
#include "foundation/pqx_w_fail.h"
#include "foundation/pqx_w_sucess.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "pages/frame/bc_n_frame.h"
#include "platform/runtime/settings.h"
#include "platform/sql/transaction.h"
#include "windows/frame/bc_w_view_user.h"
#include "windows/frame/tests/frame_fixture.h"

namespace {

class users_test : public frame_fixture {
  protected:
    users_test() : pages(std::make_unique<bc_n_frame>(*w)), page(w->tab_b->tabpage_sys) {
        // Adding a user and resetting a password both take their value from this setting, so the
        // tests can verify a stored password against it.
        settings::set(installation::initial_password_key, QStringLiteral("init-9x"));
        add_user(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("pw1"));
        // The user was added directly to the table, so the list has to be read again before a row
        // can be found in it.
        page->dw_user->ue_retrieve();
    }
    ~users_test() override {
        // Notices are top-level windows outside the main one and may still be showing. One left
        // behind would be counted by popups in the next test.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<pqx_w_notice*>(t))
                delete t;
        pages.reset();
    }
    long row_of(const QString& userid) {
        // Rows count from 1, so a user at index 0 gives 1 and an absent one gives -1 + 1 = 0,
        // which callers use as "not listed".
        return column(*page->dw_user, QStringLiteral("userid")).indexOf(userid) + 1;
    }
    QString password_of(const QString& userid) {
        // Stays null if no row matches, which is how the delete test recognises that the user is
        // gone from the table.
        QString stored;
        sqlca().select_into(QStringLiteral("select userpassword from bc_t_user where userid = ?"), {userid},
                            {stored});
        return stored;
    }
    template <typename T>
    int popups() {
        int n = 0;
        // Each matching visible window adds 1, so a notice that has been hidden no longer counts.
        for (QWidget* t : QApplication::topLevelWidgets())
            n += qobject_cast<T*>(t) != nullptr && t->isVisible();
        return n;
    }
    // The next user record window: its title, then `inside` acts in it.
    void next_user_window(std::function<void(bc_w_view_user&)> inside) {
        // Several calls queue several windows, answered in the order they open. The title is noted
        // first, because the action may close the window. The assertion leaves only this function,
        // not the test.
        modal_handlers.push_back([this, inside](QWidget* rw) {
            auto* view = qobject_cast<bc_w_view_user*>(rw);
            ASSERT_NE(view, nullptr);
            titles << view->windowTitle();
            inside(*view);
        });
    }
    std::unique_ptr<bc_n_frame> pages;
    tabpage_sys* page;
    QStringList titles;
};

TEST_F(users_test, OnlyAdminExactlyMayChangeUsersAndAnyoneMayView) {
    // The account is called "Admin", so the lower-case "admin" must be refused just like an
    // ordinary user: the comparison respects case.
    for (const QString& who : {QStringLiteral("admin"), QStringLiteral("zhang")}) {
        gs_userid = who;
        for (pqx_o_cb* b :
             {page->cb_user_new, page->cb_user_edit, page->cb_user_delete, page->cb_user_resetpassword}) {
            // Emptied per button, so that a count of one means exactly one refusal and no question
            // after it.
            boxes.calls.clear();
            b->click();
            ASSERT_EQ(boxes.calls.size(), 1u) << b->text().toStdString();
            EXPECT_EQ(boxes.last().text, "只有管理员执行此项操作！");
            EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
            EXPECT_EQ(boxes.last().title, gs_sysname);
        }
        // Viewing needs a current row but no admin rights; it is allowed for both names, with
        // saving disabled in the window.
        page->dw_user->scrolltorow(row_of(QStringLiteral("zhang")));
        next_user_window([](bc_w_view_user& v) { EXPECT_FALSE(v.cb_save->isEnabled()); });
        page->cb_user_view->click();
    }
    EXPECT_EQ(titles, QStringList({"查看用户", "查看用户"}));
    // The refused reset must not have touched the stored hash.
    EXPECT_EQ(password_of(QStringLiteral("zhang")), hashed(QStringLiteral("pw1")));
}

TEST_F(users_test, TheAdminAccountIsNeitherEditedNorDeletedButItsPasswordResets) {
    page->dw_user->scrolltorow(row_of(QStringLiteral("Admin")));
    struct {
        pqx_o_cb* button;
        const char* said;
    } const refused[] = {{page->cb_user_edit, "管理员帐号不可编辑!"},
                         {page->cb_user_delete, "管理员帐号不可删除!"}};
    for (const auto& r : refused) {
        boxes.calls.clear();
        r.button->click();
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.last().text, r.said);
        EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
    }
    // The refusal comes before any record window is opened, not after it.
    EXPECT_TRUE(opened_windows.isEmpty());

    boxes.calls.clear();
    // No answer is queued for this question and the reset goes ahead, unlike the delete test,
    // which queues a 2 in order to decline.
    page->cb_user_resetpassword->click();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, "您确定将用户：Admin的密码重置为初始密码吗？");
    // The question names the user but must not reveal the initial password.
    EXPECT_FALSE(boxes.last().text.contains(QStringLiteral("init-9x")));
    const QString stored = password_of(QStringLiteral("Admin"));
    // The stored text is a hash, so it cannot be compared with the password directly; its form is
    // checked first, then it is verified.
    EXPECT_TRUE(password_form::is_stored_form(stored));
    EXPECT_TRUE(password_form::verify(stored, QStringLiteral("init-9x")));
    EXPECT_EQ(popups<pqx_w_sucess>(), 1);
}

TEST_F(users_test, NoCurrentRowPromptsEachButtonButAddStillWorks) {
    // The table is emptied behind the list, which after reading again has no row and therefore no
    // current one. The prompts differ per button, so each is checked by its own text.
    exec(QStringLiteral("delete from bc_t_user"));
    page->dw_user->ue_retrieve();
    struct {
        pqx_o_cb* button;
        const char* said;
    } const prompts[] = {{page->cb_user_view, "请选择您要查看的用户！"},
                         {page->cb_user_edit, "请选择您要编辑的用户！"},
                         {page->cb_user_delete, "请选择您要删除的用户！"},
                         {page->cb_user_resetpassword, "请选择您要进行密码重置的用户！"}};
    for (const auto& p : prompts) {
        boxes.calls.clear();
        p.button->click();
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.last().text, p.said);
        EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
    }
    next_user_window([](bc_w_view_user& v) {
        v.dw_1->setitem(1, QStringLiteral("userid"), QStringLiteral("li"));
        v.cb_save->click();
    });
    page->cb_user_new->click();
    // The list has been read again after saving, and the new user is its current row, although no
    // row was current before.
    EXPECT_EQ(column(*page->dw_user, QStringLiteral("userid")), QStringList({"li"}));
    EXPECT_EQ(page->dw_user->getrow(), 1);
}

TEST_F(users_test, ANewUserGetsEveryRightAndTheHashedInitialPasswordWhateverHisId) {
    // The # is in the id on purpose: an id passed on inside a delimited text could be cut there,
    // giving "a" instead of "a#3b".
    const QString id = QStringLiteral("a#3b");
    bool edit_hidden = false;
    // The function captures locals by reference, which holds because it runs during the click on
    // cb_user_new below, while they still exist.
    next_user_window([&](bc_w_view_user& v) {
        edit_hidden = !v.cb_edittask->isVisible();
        v.cb_save->click();  // no id yet: refused
        EXPECT_TRUE(v.isVisible());
        v.dw_1->setitem(1, QStringLiteral("userid"), id);
        v.dw_1->setitem(1, QStringLiteral("username"), QStringLiteral("李四"));
        v.cb_save->click();
    });
    page->cb_user_new->click();
    EXPECT_TRUE(edit_hidden);
    // The first message is the refusal of the save without an id; the window stayed open for the
    // second attempt.
    EXPECT_EQ(boxes.calls.front().text, "字段:用户编码：,没有输入数据,请输入!");
    EXPECT_EQ(titles, QStringList({"增加用户"}));
    EXPECT_EQ(column(*page->dw_user, QStringLiteral("userid")).last(), id);
    EXPECT_EQ(page->dw_user->getrow(), page->dw_user->rowcount());
    const QString stored = password_of(id);
    EXPECT_TRUE(password_form::is_stored_form(stored));
    EXPECT_TRUE(password_form::verify(stored, QStringLiteral("init-9x")));
    qint32 rights = 0;
    // The nine rights are added up in the query, so a sum of 9 stands for all of them being set to
    // 1.
    sqlca().select_into(
        QStringLiteral("select right1 + right2 + right3 + right4 + right5 + right6 + right7 + "
                       "right8 + right9 from bc_t_user where userid = ?"),
        {id}, {rights});
    EXPECT_EQ(rights, 9);

    // The id comes through to the edit window unchanged.
    page->dw_user->scrolltorow(row_of(id));
    // Finding the name 李四 in the window shows that the row was looked up by the complete id. The
    // id itself is then changed, so saving must still address the row by its old key.
    next_user_window([&](bc_w_view_user& v) {
        EXPECT_EQ(v.dw_1->getitemstring(1, QStringLiteral("username")).value_or(""), "李四");
        v.dw_1->setitem(1, QStringLiteral("right4"), 0);
        v.dw_1->setitem(1, QStringLiteral("userid"), QStringLiteral("li4"));
        v.cb_save->click();
    });
    page->cb_user_edit->click();
    EXPECT_EQ(titles.last(), "编辑用户");
    EXPECT_EQ(column(*page->dw_user, QStringLiteral("userid")).last(), "li4");
    // Neither the new id nor the changed right may alter the stored hash.
    EXPECT_EQ(password_of(QStringLiteral("li4")), stored);
}

TEST_F(users_test, TheListNeverHoldsPasswords) {
    EXPECT_EQ(page->dw_user->dataobject().find_column(QStringLiteral("userpassword")), -1);
    // At least Admin and zhang are listed, so the missing column above is not due to an empty or
    // failed load.
    EXPECT_GE(page->dw_user->rowcount(), 2);
}

TEST_F(users_test, DeletingAsksAndARefusedDeleteKeepsTheUserListed) {
    add_user(QStringLiteral("wang"), QStringLiteral("王五"), QStringLiteral("pw2"));
    page->dw_user->ue_retrieve();
    page->dw_user->scrolltorow(row_of(QStringLiteral("zhang")));
    // The queued 2 declines the question, so the user must still be listed. The second click finds
    // no queued answer and deletes.
    boxes.answers = {2};
    page->cb_user_delete->click();
    EXPECT_EQ(boxes.last().text, "您确定删除当前用户吗？");
    EXPECT_EQ(boxes.last().icon, mb_icon::question);
    EXPECT_NE(row_of(QStringLiteral("zhang")), 0);
    page->cb_user_delete->click();
    EXPECT_EQ(row_of(QStringLiteral("zhang")), 0);
    // Gone from the table as well, not just from the list: no row matches, so the stored value
    // stays null.
    EXPECT_EQ(password_of(QStringLiteral("zhang")), QString());

    // From here on the table refuses deletes, and the error window needs a handler because it
    // blocks the click.
    refuse_deletes(QStringLiteral("bc_t_user"));
    page->dw_user->scrolltorow(row_of(QStringLiteral("wang")));
    modal_handlers.push_back([](QWidget* d) { EXPECT_NE(qobject_cast<pqx_w_dberror*>(d), nullptr); });
    page->cb_user_delete->click();
    // The handler having been used up proves that the error was shown, and the user must remain in
    // the list because the row still exists.
    EXPECT_TRUE(modal_handlers.empty());
    EXPECT_NE(row_of(QStringLiteral("wang")), 0);
}

TEST_F(users_test, AResetThatChangesNoRowReportsFailure) {
    page->dw_user->scrolltorow(row_of(QStringLiteral("zhang")));
    // The row disappears from the table while the list still shows it. The update then succeeds as
    // a statement but changes 0 rows, and that must be reported as a failure.
    exec(QStringLiteral("delete from bc_t_user where userid = 'zhang'"));
    page->cb_user_resetpassword->click();
    EXPECT_EQ(popups<pqx_w_fail>(), 1);
    EXPECT_EQ(popups<pqx_w_sucess>(), 0);
}

TEST_F(users_test, EditFromViewModeReopensTheUserForEditing) {
    page->dw_user->scrolltorow(row_of(QStringLiteral("zhang")));
    // Both windows are queued before the click: the first is the viewing one, whose edit button
    // leads to the second, where the same user must be loaded.
    next_user_window([](bc_w_view_user& v) {
        EXPECT_TRUE(v.cb_edittask->isVisible());
        v.cb_edittask->click();
    });
    next_user_window([](bc_w_view_user& v) {
        EXPECT_EQ(v.dw_1->getitemstring(1, QStringLiteral("userid")).value_or(""), "zhang");
    });
    page->cb_user_view->click();
    // Lets a reopening that was queued take place before the titles are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(titles, QStringList({"查看用户", "编辑用户"}));
}

TEST_F(users_test, AnEditedUserWhoseRowIsGoneCannotBeSaved) {
    page->dw_user->scrolltorow(row_of(QStringLiteral("zhang")));
    bool left_open = false;
    next_user_window([&](bc_w_view_user& v) {
        // The row is deleted while the window is open, and reading it again leaves the window
        // without a record. Saving must then be refused with a stop sign and leave the window
        // open.
        exec(QStringLiteral("delete from bc_t_user where userid = 'zhang'"));
        v.dw_1->retrieve({QStringLiteral("zhang")});
        v.cb_save->click();
        // Noted inside the function, since the window is closed once the click on cb_user_edit has
        // returned.
        left_open = v.isVisible();
    });
    page->cb_user_edit->click();
    EXPECT_TRUE(left_open);
    EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
}

}  // namespace

namespace {

TEST_F(users_test, ADoubleClickAnywhereOnTheListViewsTheCurrentUser) {
    page->dw_user->scrolltorow(row_of(QStringLiteral("zhang")));
    next_user_window([](bc_w_view_user& v) {
        EXPECT_EQ(v.dw_1->getitemstring(1, QStringLiteral("userid")).value_or(""), "zhang");
    });
    // The coordinates and the row are all 0, so the event points at no row; the user shown must
    // come from the list's current row.
    emit page->dw_user->event_doubleclicked(0, 0, 0, QString());
    EXPECT_EQ(titles, QStringList({"查看用户"}));
}

}  // namespace
