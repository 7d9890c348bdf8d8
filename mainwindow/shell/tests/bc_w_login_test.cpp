/*
 * Checks the login window by itself and through the main window's wf_login. The direct tests add
 * rows to bc_t_user, drive the window with attempt and read the message boxes, the current-user
 * globals and the stored password. The wf_login tests queue a handler that fills in the login
 * window once it is opened, then check rights, captions and selected pages. Message boxes are
 * recorded and answered from a list, so a test that expects a fresh count clears the earlier
 * calls.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/globals.h"
#include "app/password_form.h"
#include "mainwindow/shell/bc_w_login.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tests/shell_fixture.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"

namespace {

class login_test : public shell_fixture {
  protected:
    // Opens the window as wf_login does, without showing it, chooses the item and types the password.
    void attempt(bc_w_login& w, const QString& item, const QString& password) {
        // on_open comes first because it fills the list that findText searches. An item that is
        // not listed gives index -1, which means no choice.
        w.on_open();
        w.ddlb_userid->setCurrentIndex(w.ddlb_userid->findText(item));
        w.sle_userpassword->setText(password);
        w.ue_login();
    }
    // Returns 0 when no row has this id. With duplicate ids it cannot tell the rows apart.
    qint32 autoid_of(const QString& userid) {
        qint32 id = 0;
        sqlca().select_into(QStringLiteral("select autoid from bc_t_user where userid = ?"), {userid}, {id});
        return id;
    }
};

// Copies the list's texts in display order, so that one comparison covers content, order and
// count.
QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

}  // namespace

// The rows are added out of order on purpose. A user without a name is still listed, with empty
// parentheses, as in op3().
TEST_F(login_test, lists_the_users_in_text_order_and_preselects_the_first) {
    add_user(QStringLiteral("op2"), QStringLiteral("值班员"), QStringLiteral("x"));
    add_user(QStringLiteral("op1"), QStringLiteral("播音员"), QStringLiteral("x"));
    add_user(QStringLiteral("op3"), QString(), QStringLiteral("x"));
    bc_w_login w;
    w.on_open();
    EXPECT_EQ(items(w.ddlb_userid),
              QStringList({QStringLiteral("Admin(系统管理员)"), QStringLiteral("op1(播音员)"),
                           QStringLiteral("op2(值班员)"), QStringLiteral("op3()")}));
    EXPECT_EQ(w.ddlb_userid->currentIndex(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("用户登录"));
}

// The blanks typed around the password are dropped before the check, so "  abc  " matches abc.
TEST_F(login_test, a_verified_user_becomes_the_current_user) {
    add_user(QStringLiteral("op1"), QStringLiteral("播音员"), QStringLiteral("abc"));
    bc_w_login w;
    attempt(w, QStringLiteral("op1(播音员)"), QStringLiteral("  abc  "));
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(gs_userid, QStringLiteral("op1"));
    EXPECT_EQ(gs_username, QStringLiteral("播音员"));
    EXPECT_EQ(w.verified_autoid(), autoid_of(QStringLiteral("op1")));
}

// An item reads id(name), and here the id itself holds a parenthesis. Cutting "a(b(值班员)" at the
// first one would give the id "a" and find no such user.
TEST_F(login_test, a_user_id_with_a_parenthesis_logs_in_under_its_whole_id) {
    add_user(QStringLiteral("a(b"), QStringLiteral("值班员"), QStringLiteral("pw"));
    bc_w_login w;
    attempt(w, QStringLiteral("a(b(值班员)"), QStringLiteral("pw"));
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(gs_userid, QStringLiteral("a(b"));
}

// Covers a wrong, a wrongly cased and an empty password, and a user whose name is blank. That last
// one is refused although the password is right, with the same message, so the box does not tell
// the reasons apart.
TEST_F(login_test, refusals_leave_the_choice_and_empty_the_password) {
    add_user(QStringLiteral("op1"), QStringLiteral("播音员"), QStringLiteral("abc"));
    add_user(QStringLiteral("noname"), QStringLiteral("  "), QStringLiteral("abc"));
    struct refusal {
        const char* item;
        const char* password;
    };
    for (const refusal& r : {refusal{"op1(播音员)", "abd"}, refusal{"op1(播音员)", "ABC"},
                             refusal{"op1(播音员)", ""}, refusal{"noname()", "abc"}}) {
        // Each case gets an empty call list and a new window, so exactly one box belongs to it.
        boxes.calls.clear();
        bc_w_login w;
        attempt(w, QString::fromUtf8(r.item), QString::fromUtf8(r.password));
        ASSERT_EQ(boxes.calls.size(), 1u) << r.item << " " << r.password;
        EXPECT_EQ(boxes.last().text, QStringLiteral("用户登录密码错误!"));
        EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
        EXPECT_EQ(boxes.last().title, gs_sysname);
        EXPECT_TRUE(w.sle_userpassword->text().isEmpty());
        EXPECT_EQ(w.ddlb_userid->currentText(), QString::fromUtf8(r.item));
        EXPECT_TRUE(gs_userid.isEmpty());
    }
}

// Walks through the kinds of value a password column can hold, from null and blank to foreign hash
// formats. Each value is tried with one or more passwords, and afterwards the row is read back to
// see whether the login wrote to it.
TEST_F(login_test, only_the_hash_or_an_older_rows_typed_password_logs_in) {
    const QString valid = hashed(QStringLiteral("pw"));
    struct stored_case {
        const char* userid;
        nstring stored;
        QStringList tries;  // each refused but the last when `logs_in`
        bool logs_in;
    };
    // The row "cut" holds the first 40 characters of a valid hash. Typing that very text is
    // refused too, so a damaged hash is not taken for an older typed password. The row "plain"
    // refuses "ab" and then accepts "abc".
    const stored_case cases[] = {
        {"nul", std::nullopt, {"", " ", "null"}, false},
        {"empty", QStringLiteral(""), {"", " "}, false},
        {"blank", QStringLiteral("   "), {"", "   "}, false},
        {"cut", valid.left(40), {"pw", valid.left(40)}, false},
        {"a2i",
         QStringLiteral(
             "$argon2i$v=19$m=8,t=3,p=1$cYgocr84E2ybWx0WpINucQ$4QVCzQBXn1GKzbVYmilpPealMlKvw//Op2f6K1Y/y1U"),
         {"pw"},
         false},
        {"bcrypt",
         QStringLiteral("$2b$12$JAgBmeqLvNUXjL4gsJppX..QKQiJdRkhRnPJsmyA9ZMpMwfdU8EiG"),
         {"pw"},
         false},
        {"md5", QStringLiteral("8fe4c11451281c094a6578e6ddbf5eed"), {"pw"}, false},
        {"plain", QStringLiteral("abc"), {"ab", "abc"}, true},
        {"valid", valid, {"px", "pw"}, true},
    };
    for (const stored_case& c : cases) {
        const QString userid = QString::fromLatin1(c.userid);
        // The insert is written out so that the column holds the listed value exactly, including
        // null for an empty optional.
        ASSERT_TRUE(sqlca().execute(
            QStringLiteral(
                "insert into bc_t_user (userid, username, userpassword, right1) values (?, '某', ?, 1)"),
            {userid, bind_value(c.stored)}));
        // The row is committed first; otherwise the rollback after the tries would remove it as
        // well.
        sqlca().commit();
        const qint32 id = autoid_of(userid);
        for (qsizetype i = 0; i < c.tries.size(); ++i) {
            // Just the last try of a row with logs_in set may succeed; the ones before it must
            // fail.
            const bool last = i + 1 == c.tries.size();
            boxes.calls.clear();
            gs_userid.clear();
            bc_w_login w;
            attempt(w, userid + QStringLiteral("(某)"), c.tries[i]);
            if (c.logs_in && last) {
                EXPECT_TRUE(boxes.calls.empty()) << c.userid;
                EXPECT_EQ(gs_userid, userid);
            } else {
                ASSERT_EQ(boxes.calls.size(), 1u) << c.userid << " " << c.tries[i].toStdString();
                EXPECT_EQ(boxes.last().text, QStringLiteral("用户登录密码错误!"));
                EXPECT_TRUE(gs_userid.isEmpty());
            }
        }
        // Drops whatever was left uncommitted, so the read below sees only what the login really
        // committed.
        sqlca().rollback();
        // A starting value that no row holds: if the select fills nothing, the comparisons below
        // fail instead of passing as null or empty.
        nstring stored = QStringLiteral("unread");
        sqlca().select_into(QStringLiteral("select userpassword from bc_t_user where autoid = ?"), {id},
                            {stored});
        if (c.logs_in) {
            // The typed password is replaced by the stored form at that first login.
            ASSERT_TRUE(stored.has_value()) << c.userid;
            EXPECT_TRUE(password_form::is_stored_form(*stored)) << c.userid;
            EXPECT_TRUE(password_form::verify(*stored, c.tries.back())) << c.userid;
        } else {
            // A refusal writes nothing (the read drops a value's trailing blanks).
            EXPECT_EQ(stored.has_value(), c.stored.has_value()) << c.userid;
            // value_or makes null and empty look alike, which is why has_value is compared first.
            // The row of three blanks is expected back as an empty text.
            EXPECT_EQ(stored.value_or(QString()), c.stored.value_or(QString()).trimmed()) << c.userid;
        }
    }
}

// With an empty list nothing can be chosen, and the window asks for a user with an exclamation box
// instead of reporting a wrong password.
TEST_F(login_test, without_users_it_asks_for_a_user) {
    sql(QStringLiteral("delete from bc_t_user"));
    bc_w_login w;
    attempt(w, QString(), QStringLiteral("abc"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("请选择用户名称!"));
    EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
}

TEST_F(login_test, a_password_stored_as_typed_logs_in_once_and_is_stored_hashed_from_then_on) {
    // Written as plain text by direct SQL, the way an older row would hold it.
    sql(QStringLiteral(
        "insert into bc_t_user (userid, username, userpassword) values ('old', '老用户', 'secret')"));
    const qint32 id = autoid_of(QStringLiteral("old"));
    bc_w_login w;
    attempt(w, QStringLiteral("old(老用户)"), QStringLiteral("secret"));
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(gs_userid, QStringLiteral("old"));
    // Without the rollback the read could show a new hash that was never committed.
    sqlca().rollback();
    const QString stored = stored_password(id);
    EXPECT_TRUE(password_form::is_stored_form(stored)) << stored.toStdString();
    EXPECT_TRUE(password_form::verify(stored, QStringLiteral("secret")));
    // The new value already has the current form, so it does not call for another conversion.
    EXPECT_FALSE(password_form::needs_rehash(stored));
}

// The shipped schema keeps user ids unique; a database kept from before may not.
class duplicate_id_test : public login_test {
  protected:
    // Replaces the table by one without a unique user id. This runs after the base constructors,
    // and dropping the table also removes the users it held, so each test adds its own.
    duplicate_id_test() {
        sql(QStringLiteral(
            "drop table bc_t_user; create table bc_t_user (autoid integer primary key autoincrement, "
            "userid varchar(10), username varchar(50), userpassword varchar(128), right1 integer, "
            "right2 integer, right3 integer, right4 integer, right5 integer, right6 integer, "
            "right7 integer, right8 integer, right9 integer)"));
    }
};

// Both rows accept the password, so it cannot tell which user is meant; the login is refused with
// the ordinary wrong-password message.
TEST_F(duplicate_id_test, two_rows_of_one_id_that_both_verify_are_refused) {
    add_user(QStringLiteral("op1"), QStringLiteral("甲"), QStringLiteral("same"));
    add_user(QStringLiteral("op1"), QStringLiteral("乙"), QStringLiteral("same"));
    bc_w_login w;
    attempt(w, QStringLiteral("op1(甲)"), QStringLiteral("same"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("用户登录密码错误!"));
}

// The chosen item shows the first row's name, but the password fits the second, and the name and
// rights come from there. Its "000010001" sets rights 5 and 9 and leaves right 1 off.
TEST_F(duplicate_id_test, the_rights_come_from_the_row_the_password_verified_against) {
    add_user(QStringLiteral("op1"), QStringLiteral("甲"), QStringLiteral("one"), QStringLiteral("000000000"));
    add_user(QStringLiteral("op1"), QStringLiteral("乙"), QStringLiteral("two"), QStringLiteral("000010001"));
    bc_w_main main;
    // The handler has to be queued before wf_login, because that call opens the login window and
    // returns only when it is done. The cast relies on the login window being the one opened.
    modal_handlers.push_back([this](QWidget* w) {
        attempt(*static_cast<bc_w_login*>(w), QStringLiteral("op1(甲)"), QStringLiteral("two"));
    });
    EXPECT_TRUE(main.wf_login(true));
    EXPECT_EQ(gs_username, QStringLiteral("乙"));
    EXPECT_TRUE(gb_right5);
    EXPECT_TRUE(gb_right9);
    EXPECT_FALSE(gb_right1);
}

TEST_F(login_test, wf_login_logs_in_loads_the_rights_and_returns_to_the_first_pages) {
    add_user(QStringLiteral("op1"), QStringLiteral("播音员"), QStringLiteral("abc"),
             QStringLiteral("100010000"));
    bc_w_main main;
    // Both tab controls are moved away from their starting pages, so the check for 6 and 1 further
    // down proves that the login moved them back.
    main.tab_b->SelectTab(1);
    main.tab_m->SelectTab(2);
    modal_handlers.push_back([this](QWidget* w) {
        attempt(*static_cast<bc_w_login*>(w), QStringLiteral("op1(播音员)"), QStringLiteral("abc"));
    });
    EXPECT_TRUE(main.wf_login(true));
    EXPECT_EQ(opened_windows, QStringList{QStringLiteral("bc_w_login")});
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(gb_login);
    EXPECT_EQ(main.shl_login->text(), QStringLiteral("注销登录"));
    EXPECT_EQ(main.st_user->text(), QStringLiteral("登录用户：播音员"));
    // The digits of "100010000" map to the rights from left to right: the first and the fifth are
    // set.
    const bool expected[] = {true, false, false, false, true, false, false, false, false};
    const bool rights[] = {gb_right1, gb_right2, gb_right3, gb_right4, gb_right5,
                           gb_right6, gb_right7, gb_right8, gb_right9};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rights[i], expected[i]) << "right " << i + 1;
    EXPECT_EQ(main.tab_b->selectedtab(), 6);
    EXPECT_EQ(main.tab_m->selectedtab(), 1);
    EXPECT_TRUE(main.tab_b->page_enabled(main.tab_b->tabpage_bc));
}

// No handler is queued, so the login window opens and ends without a login. The right set
// beforehand stands for a leftover one and must be cleared.
TEST_F(login_test, wf_login_cancelled_stays_logged_out) {
    bc_w_main main;
    gb_right3 = true;
    EXPECT_FALSE(main.wf_login(true));
    EXPECT_EQ(opened_windows, QStringList{QStringLiteral("bc_w_login")});
    EXPECT_FALSE(gb_login);
    EXPECT_FALSE(gb_right3);
    EXPECT_EQ(main.shl_login->text(), QStringLiteral("用户登录"));
}

// Called while a user is logged in, wf_login logs out. With true it asks first and with false it
// does so silently; its result tells whether a user is logged in afterwards.
TEST_F(login_test, wf_login_logs_out_on_yes_and_keeps_the_user_on_no) {
    bc_w_main main;
    // Queues a new handler for each login, as each call of wf_login opens the window anew. The
    // ASSERT ends just the lambda when it fails.
    const auto log_in = [&] {
        modal_handlers.push_back([this](QWidget* w) {
            attempt(*static_cast<bc_w_login*>(w), QStringLiteral("Admin(系统管理员)"),
                    QStringLiteral("admin"));
        });
        ASSERT_TRUE(main.wf_login(true));
    };
    log_in();
    main.tab_b->SelectTab(1);
    // Answer 2 stands for the second button, no: user, rights and even the selected page stay as
    // they were.
    boxes.answers = {2};
    EXPECT_TRUE(main.wf_login(true));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("注销登录后将不可操作系统，您确定注销登录吗？"));
    EXPECT_EQ(boxes.last().buttons, mb_buttons::yesno);
    EXPECT_EQ(boxes.last().icon, mb_icon::question);
    EXPECT_TRUE(gb_login);
    EXPECT_TRUE(gb_right9);
    EXPECT_EQ(gs_userid, QStringLiteral("Admin"));
    EXPECT_EQ(main.tab_b->selectedtab(), 1);

    // Answer 1 is yes: the user and the rights are cleared, the tab goes back to page 6 and the
    // settings page is disabled.
    boxes.answers = {1};
    EXPECT_FALSE(main.wf_login(true));
    EXPECT_FALSE(gb_login);
    EXPECT_TRUE(gs_userid.isEmpty());
    EXPECT_FALSE(gb_right9);
    EXPECT_EQ(main.shl_login->text(), QStringLiteral("用户登录"));
    EXPECT_EQ(main.tab_b->selectedtab(), 6);
    EXPECT_FALSE(main.tab_b->page_enabled(main.tab_b->tabpage_sys));

    log_in();
    // The two questions from above are still recorded, so the list is emptied before checking that
    // the silent logout shows no box.
    boxes.calls.clear();
    EXPECT_FALSE(main.wf_login(false));
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_FALSE(gb_login);
}
