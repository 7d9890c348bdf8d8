/*
 * Checks when the database-error window appears and what it shows. watch() installs a hook that
 * copies the fields of each modal window into a shared record and then closes the window, so the
 * call under test returns without a user. It has to be called before the code that may open a
 * window, and the record is read afterwards.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_st.h"
#include "foundation/pqx_w_dberror.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

struct shown {
    int windows = 0;
    QString title, code, text;
    // Starts true, so a check for a hidden button cannot pass unless a window was recorded.
    bool continue_visible = true;
};

// Records what each database-error window shows, then closes it with `close`.
std::shared_ptr<shown> watch(std::function<void(pqx_w_dberror*)> close) {
    // Shared, because the hook goes on writing to the record after watch() has returned.
    auto s = std::make_shared<shown>();
    set_modal_hook([s, close](QWidget* w) {
        auto* e = qobject_cast<pqx_w_dberror*>(w);
        ASSERT_NE(e, nullptr);
        ++s->windows;
        s->title = e->windowTitle();
        s->code = e->st_errcode->text();
        s->text = e->mle_errtext->toPlainText();
        s->continue_visible = e->cb_continue->isVisible();
        close(e);
    });
    return s;
}

TEST(SqlResult, SuccessShowsNothing) {
    test_env env;
    ASSERT_TRUE(env.connect());
    auto s = watch([](pqx_w_dberror* e) { e->close(); });
    ASSERT_TRUE(sqlca().execute("create table t (a integer)"));
    // The code still says success, so a leftover text alone must not open the window.
    sqlca().sqlerrtext = QStringLiteral("left over");
    EXPECT_TRUE(pqx_f_sqlresult());
    EXPECT_EQ(s->windows, 0);
}

TEST(SqlResult, FailureAndNoRowShowTheCodeAndTextUntilClosed) {
    test_env env;
    ASSERT_TRUE(env.connect());
    // Escape is sent to the text box, not to the window, so it must get past that control to close
    // it.
    auto s = watch([](pqx_w_dberror* e) { QTest::keyClick(e->mle_errtext, Qt::Key_Escape); });

    EXPECT_FALSE(sqlca().execute("select * from no_such_table"));
    const QString driver_text = sqlca().sqlerrtext;
    ASSERT_FALSE(driver_text.isEmpty());
    EXPECT_FALSE(pqx_f_sqlresult());
    EXPECT_EQ(s->windows, 1);
    EXPECT_EQ(s->title, "数据库错误");
    EXPECT_EQ(s->code, QString::number(*sqlca().sqlcode));
    EXPECT_LT(*sqlca().sqlcode, 0);
    EXPECT_TRUE(s->text.contains("no_such_table"));
    EXPECT_FALSE(s->continue_visible);

    ASSERT_TRUE(sqlca().execute("create table t (a integer)"));
    qint32 a = 0;
    // The table is empty, so the select ends with code 100, which counts as a failure too and
    // opens the second window.
    sqlca().select_into("select a from t", {}, {a});
    ASSERT_EQ(sqlca().sqlcode, 100);
    EXPECT_FALSE(pqx_f_sqlresult());
    EXPECT_EQ(s->windows, 2);
    EXPECT_EQ(s->code, "100");
}

TEST(SqlResult, MissingCodeFailsAndStillShowsTheText) {
    test_env env;
    auto s = watch([](pqx_w_dberror* e) { e->close(); });
    sqlca().sqlcode = std::nullopt;
    sqlca().sqlerrtext = QStringLiteral("no code");
    EXPECT_FALSE(pqx_f_sqlresult());
    EXPECT_EQ(s->code, "");
    EXPECT_EQ(s->text, "no code");
    // Puts a success code back, so the null does not stay on the shared sqlca().
    sqlca().sqlcode = 0;
}

TEST(DbErrorWindow, ShowsTrimmedFieldsAndAMissingPartLeavesOnlyItsOwnFieldEmpty) {
    test_env env;
    struct row {
        nlong code;
        nstring text;
        QString code_shown, text_shown;
    };
    // A null part shows as an empty field while the other part is still shown; outer blanks are
    // removed.
    const row rows[] = {
        {-1, std::nullopt, "-1", ""},
        {std::nullopt, QStringLiteral("lost"), "", "lost"},
        {-3, QStringLiteral("  padded  "), "-3", "padded"},
        // A driver's text holding markers reaches the window whole.
        {-4, QStringLiteral("before#3after"), "-4", "before#3after"},
        {-5, QStringLiteral("#2 near \"#\""), "-5", "#2 near \"#\""},
    };
    auto s = watch([](pqx_w_dberror* e) { e->cb_cancel->click(); });
    for (const row& r : rows) {
        pqx_w_dberror::show_error(r.code, r.text);
        EXPECT_EQ(s->code, r.code_shown);
        EXPECT_EQ(s->text, r.text_shown);
    }
    EXPECT_EQ(s->windows, 5);
}

}  // namespace
