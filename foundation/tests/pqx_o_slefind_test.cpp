/*
 * Types into a pqx_o_slefind bound to a list of seven drafts and checks which rows remain or
 * become current. of_setdw binds the edit to the list through the column named in is_column, so
 * that name is set first, and ib_init tells whether the binding worked. From then on a change of
 * the text filters the list or, in mode s, moves its current row. The fixture creates and loads
 * the same seven rows before each test.
 */
#include <QTest>

#include "dw_fixture.h"
#include "foundation/pqx_o_slefind.h"

namespace {

// Rows 1 to 3 share letters, so that longer texts narrow the match; rows 4 to 7 hold a quote, a
// dot, a star and square brackets, which must be taken literally.
const char* const draft_schema = R"(
create table bc_t_draft (draftid integer not null primary key, content varchar(255), draftorder integer);
insert into bc_t_draft values (1, 'abc', 1);
insert into bc_t_draft values (2, 'xabx', 2);
insert into bc_t_draft values (3, 'b', 3);
insert into bc_t_draft values (4, 'it''s', 4);
insert into bc_t_draft values (5, '1.5', 5);
insert into bc_t_draft values (6, 'a*b', 6);
insert into bc_t_draft values (7, '[x]', 7);
)";

dw_object draft_list() {
    dw_object o(QStringLiteral("d_draft_list"), dw_presentation::grid);
    o.select = QStringLiteral("SELECT draftid, content, draftorder FROM bc_t_draft ORDER BY draftid");
    o.add_column({.name = QStringLiteral("draftid"), .type = QStringLiteral("long"), .key = true});
    o.add_column({.name = QStringLiteral("content"), .type = QStringLiteral("char(255)")});
    o.add_column({.name = QStringLiteral("draftorder"), .type = QStringLiteral("long")});
    o.place(QStringLiteral("draftid"), {0, 8, 200, 64});
    o.place(QStringLiteral("content"), {200, 8, 600, 64});
    return o;
}

class pqx_o_slefind_test : public dw_fixture {
  protected:
    void SetUp() override {
        dw_fixture::SetUp();
        ASSERT_TRUE(test_env::run_script(sqlca(), QString::fromUtf8(draft_schema)));
        window.resize(500, 400);
        edit->setGeometry(0, 0, 200, 24);
        next->setGeometry(0, 30, 200, 24);
        list->setGeometry(0, 60, 500, 300);
        list->set_dataobject(draft_list());
        ASSERT_EQ(list->retrieve(), 7);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }
    // The ids of the rows the list shows.
    QList<int> shown() const {
        QList<int> ids;
        for (long r = 1; r <= list->rowcount(); ++r)
            ids << int(*list->getitemnumber(r, QStringLiteral("draftid")));
        return ids;
    }
    // Identifies the current row by its draftid, since row numbers shift under a filter.
    int current() const { return int(*list->getitemnumber(list->getrow(), QStringLiteral("draftid"))); }
    long highlighted() const {
        long n = 0;
        for (long r = 1; r <= list->rowcount(); ++r)
            n += list->isselected(r) ? 1 : 0;
        return n;
    }
    void retype(const QString& text) {
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Backspace);  // the user's own change of the empty text
        QTest::keyClicks(edit, text);
    }
    QWidget window;
    pqx_o_slefind* edit = new pqx_o_slefind(&window);
    // Gives the focus somewhere else to go, so that its staying in edit means something.
    QLineEdit* next = new QLineEdit(&window);
    pqx_o_dw* list = new pqx_o_dw(&window);
};

TEST_F(pqx_o_slefind_test, FilterModeKeepsTheRowsHoldingTheTextLiterally) {
    edit->is_column = QStringLiteral("content");
    edit->of_setdw(list);
    ASSERT_TRUE(edit->ib_init);
    // abc, xabx and a*b hold an a; the b typed next drops a*b, where a star separates the two
    // letters.
    QTest::keyClicks(edit, "a");
    EXPECT_EQ(shown(), (QList<int>{1, 2, 6}));
    EXPECT_EQ(list->getrow(), 1);
    QTest::keyClicks(edit, "b");
    EXPECT_EQ(shown(), (QList<int>{1, 2}));
    // With the text empty again the filter is gone, and row 1 is current and alone selected.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(shown().size(), 7);
    EXPECT_EQ(list->getrow(), 1);
    EXPECT_TRUE(list->isselected(1));
    EXPECT_EQ(highlighted(), 1);

    // Quotes, pattern characters and the engine's escape character are plain characters.
    const std::pair<QString, QList<int>> literal[] = {
        {"'", {4}},   {"it's", {4}}, {".", {5}}, {"*", {6}}, {"a*b", {6}},
        {"[x]", {7}}, {"~", {}},     {"\\", {}}, {"^a", {}}, {"b$", {}},
    };
    // As patterns, ^a would match abc and b$ would match b; taken literally they occur in no row,
    // so the list is empty.
    for (const auto& [text, rows] : literal) {
        retype(text);
        EXPECT_EQ(shown(), rows) << text.toStdString();
    }
}

TEST_F(pqx_o_slefind_test, FindModeMovesToTheFirstMatchAndKeepsEveryRow) {
    edit->is_column = QStringLiteral("content");
    edit->is_mode = QStringLiteral("s");
    edit->of_setdw(list);
    // xa occurs only in xabx, the second draft; the longer xazz typed next occurs nowhere.
    QTest::keyClicks(edit, "xa");
    EXPECT_EQ(shown().size(), 7);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(highlighted(), 1);
    EXPECT_TRUE(list->isselected(list->getrow()));
    QTest::keyClicks(edit, "zz");
    EXPECT_EQ(current(), 2) << "no match leaves the current row";
    retype("1.");
    EXPECT_EQ(current(), 5);

    // In filter or find mode abc would lead to draft 1; draft 3 staying current shows that mode Q
    // does neither.
    edit->is_mode = QStringLiteral("Q");
    list->setrow(3);
    retype("abc");
    EXPECT_EQ(current(), 3) << "another mode searches nothing";
    EXPECT_TRUE(list->isselected(3));
    EXPECT_EQ(highlighted(), 1);
}

TEST_F(pqx_o_slefind_test, ArrowsMoveTheListAndSelectTheText) {
    edit->is_column = QStringLiteral("content");
    edit->of_setdw(list);
    QTest::keyClicks(edit, "b");
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 6}));
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(edit->selectedText(), "b");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(current(), 1);
    // Drops the selection the arrows made, so that the one seen next comes from Enter.
    edit->deselect();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->selectedText(), "b");
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_GT(list->getrow(), 1);
}

TEST_F(pqx_o_slefind_test, AColumnThatIsNotTextLeavesTheEditUnbound) {
    // A number column, an unknown column and no column at all: of_setdw binds to none of them.
    for (const char* column : {"draftorder", "nosuch", ""}) {
        edit->clear();
        edit->is_column = QString::fromLatin1(column);
        edit->of_setdw(list);
        EXPECT_FALSE(edit->ib_init) << column;
        QTest::keyClicks(edit, "1");
        EXPECT_EQ(shown().size(), 7) << column;
        EXPECT_EQ(edit->ue_keydown(40, 0), 0);
        EXPECT_EQ(list->getrow(), 1);
    }
    // Unbound, Enter is left to the platform and does not move on.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(pqx_o_slefind_test, AColumnClearedAfterBindingRefusesTheTypedCharacter) {
    edit->is_column = QStringLiteral("content");
    edit->of_setdw(list);
    QTest::keyClicks(edit, "ab");
    edit->is_column.clear();
    // With no column to search, the c is taken back and the cursor returns behind ab, at 2.
    QTest::keyClicks(edit, "c");
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_EQ(edit->cursorPosition(), 2);
}

}  // namespace
TEST_F(pqx_o_slefind_test, FindsTextsAsLongAsTheColumnsHold) {
    edit->is_column = QStringLiteral("content");
    edit->of_setdw(list);
    // Draft 2 gets an x, 32766 equal characters and another x, and the run is found inside it.
    // Swapping the last character of the run for z keeps the length at 32766 but matches no row.
    constexpr int longest = 32766;
    for (const QChar c : {QChar('a'), QChar('.'), QChar(u'中'), QChar('\\'), QChar('['), QChar('\'')}) {
        SCOPED_TRACE(QString(c).toStdString());
        edit->setText(QString());
        // setText is not typing, so the change event is called by hand.
        edit->ue_enchange();
        ASSERT_TRUE(sqlca().execute("update bc_t_draft set content = ? where draftid = 2",
                                    {"x" + QString(longest, c) + "x"}));
        ASSERT_EQ(list->retrieve(), 7);
        // As pasted: one change of the whole text.
        edit->setText(QString(longest, c));
        edit->ue_enchange();
        EXPECT_EQ(edit->text().size(), longest);
        EXPECT_EQ(shown(), (QList<int>{2}));
        edit->setText(QString(longest - 1, c) + "z");
        edit->ue_enchange();
        EXPECT_EQ(shown(), (QList<int>{}));
    }
    // The updates were not committed; this puts draft 2 back.
    sqlca().rollback();
}
