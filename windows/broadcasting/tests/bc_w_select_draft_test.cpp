/*
 * Drives the draft picker: the keyword edit sle_1 filters the list dw_1, the current row of that
 * list decides what the preview dw_2 shows, and OK or a double click answers the row's draftid.
 * The preview may follow a row change through the event loop, so the tests run the pending events
 * after moving the row. Some tests first replace the drafts in the database with their own.
 */
#include "windows/broadcasting/bc_w_select_draft.h"
#include "broadcasting_fixture.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_slefind.h"

namespace {

class draft_picker_test : public broadcasting_test {
  protected:
    // Gives the ids in list order, so a comparison checks the order as well as the selection.
    QStringList listed(bc_w_select_draft& w) {
        QStringList ids;
        for (long r = 1; r <= w.dw_1->rowcount(); ++r)
            ids << QString::number(w.dw_1->getitem(r, QStringLiteral("draftid")).toInt());
        return ids;
    }
    // Tells an empty text from a missing row: one row with null content gives "", while no row
    // gives "(rows: 0)".
    QString preview(bc_w_select_draft& w) {
        return w.dw_2->rowcount() == 1
                   ? text_or_empty(w.dw_2->getitemstring(1, QStringLiteral("draftcontent")))
                   : QStringLiteral("(rows: %1)").arg(w.dw_2->rowcount());
    }
};

TEST_F(draft_picker_test, TheKeywordIsFoundLiterallyInNameFollowedByText) {
    // The rows hold what could upset a search built from a pattern or a quoted text: quotes, %,
    // [x]*, a dot and a backslash. Draft 12 has no text and draft 13 no name, and each must still
    // be found by the part it has. The doubled quotes are SQL's escape for one quote.
    sql(
        QStringLiteral("delete from bc_t_draft;"
                       "insert into bc_t_draft values (1, '通知', '明天''放假''');"
                       "insert into bc_t_draft values (2, 'a.b', '[x]* 100%');"
                       "insert into bc_t_draft values (12, 'Name', null);"
                       "insert into bc_t_draft values (13, null, '两个  空格');"
                       "insert into bc_t_draft values (14, 'ab', 'c\\d')"));
    // Name and text are joined without a gap, so 知明 matches the end of 通知 and the start of 明天, and
    // bc matches ab followed by c\d. Case counts: Name finds draft 12 and name finds nothing. Two
    // spaces are a keyword of their own and find 13, whereas the empty keyword lists all five
    // drafts.
    const struct {
        QString keyword;
        QStringList ids;
        QString preview;  // of the first listed draft
    } cases[] = {
        {QStringLiteral("放假"), {"1"}, QStringLiteral("明天'放假'")},
        {QStringLiteral("'"), {"1"}, QStringLiteral("明天'放假'")},
        {QStringLiteral("知明"), {"1"}, QStringLiteral("明天'放假'")},
        {QStringLiteral("."), {"2"}, QStringLiteral("[x]* 100%")},
        {QStringLiteral("[x]*"), {"2"}, QStringLiteral("[x]* 100%")},
        {QStringLiteral("%"), {"2"}, QStringLiteral("[x]* 100%")},
        {QStringLiteral("\\"), {"14"}, QStringLiteral("c\\d")},
        {QStringLiteral("bc"), {"14"}, QStringLiteral("c\\d")},
        {QStringLiteral("Name"), {"12"}, QString()},
        {QStringLiteral("name"), {}, QString()},
        {QStringLiteral("  "), {"13"}, QStringLiteral("两个  空格")},
        {QStringLiteral("无此内容"), {}, QString()},
        {QString(), {"1", "2", "12", "13", "14"}, QStringLiteral("明天'放假'")},
    };
    bc_w_select_draft w;
    EXPECT_EQ(open<bc_w_select_draft>(w, QString(),
                                      [&](bc_w_select_draft& w) {
                                          QApplication::processEvents();
                                          for (const auto& c : cases) {
                                              type_over(w.sle_1, c.keyword);
                                              EXPECT_EQ(listed(w), c.ids) << c.keyword.toStdString();
                                              // A filled list starts on row 1, an empty one
                                              // reports row 0.
                                              EXPECT_EQ(w.dw_1->getrow(), c.ids.isEmpty() ? 0 : 1);
                                              // With nothing listed the preview still has to hold
                                              // one row with empty text, as no row would read
                                              // "(rows: 0)".
                                              EXPECT_EQ(preview(w), c.preview) << c.keyword.toStdString();
                                          }
                                          // The last case left all five drafts listed with row 1
                                          // current, so Down pressed in the keyword edit moves the
                                          // list to draft 2, which OK then answers.
                                          QTest::keyClick(w.sle_1, Qt::Key_Down);
                                          QApplication::processEvents();
                                          EXPECT_EQ(preview(w), "[x]* 100%");
                                          w.cb_ok->click();
                                      }),
              "2");
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(draft_picker_test, WithoutADraftNothingIsChosenAndCancelAnswersNothing) {
    sql(QStringLiteral("delete from bc_t_draft"));
    bc_w_select_draft w;
    EXPECT_EQ(open<bc_w_select_draft>(w, QString(),
                                      [&](bc_w_select_draft& w) {
                                          QApplication::processEvents();
                                          EXPECT_EQ(preview(w), "");
                                          w.cb_ok->click();
                                          // Called as a handler, since an empty list has no row to
                                          // click. It accounts for the second of the two boxes
                                          // counted below, and the window has to stay open for
                                          // Cancel.
                                          w.dw_1->doubleclicked(0, 0, 0, QString());
                                          EXPECT_TRUE(w.isVisible());
                                          w.cb_cancel->click();
                                      }),
              "");
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.last().title, "提示");
    EXPECT_EQ(boxes.last().text, "请选择文稿");
    EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
}

TEST_F(draft_picker_test, ADoubleClickChoosesTheCurrentDraftAndThePreviewNeverSaves) {
    bc_w_select_draft w;
    EXPECT_EQ(open<bc_w_select_draft>(w, QString(),
                                      [&](bc_w_select_draft& w) {
                                          QApplication::processEvents();
                                          w.dw_1->setrow(2);
                                          QApplication::processEvents();
                                          EXPECT_EQ(preview(w), "放学了，注意安全");
                                          // Alters the preview's buffer; the query at the end
                                          // proves that choosing the draft didn't write it to the
                                          // table.
                                          w.dw_2->setitem(1, QStringLiteral("draftcontent"),
                                                          QStringLiteral("改"));
                                          // The arguments are zeros, yet the answer is 9: the
                                          // draft comes from the current row, not from the click's
                                          // arguments.
                                          w.dw_1->doubleclicked(0, 0, 0, QString());
                                      }),
              "9");
    EXPECT_EQ(db_value(QStringLiteral("select draftcontent from bc_t_draft where draftid = 9")).toString(),
              "放学了，注意安全");
}

TEST_F(draft_picker_test, ClosingFromTheTitleBarAnswersNothing) {
    bc_w_select_draft w;
    // close() ends the window with neither OK nor Cancel pressed, and the answer must be as empty
    // as after Cancel.
    EXPECT_EQ(open<bc_w_select_draft>(w, QString(), [&](bc_w_select_draft& w) { w.close(); }), "");
}

}  // namespace

TEST_F(draft_picker_test, TypedKeysGoIntoTheKeywordEditFromTheStart) {
    bc_w_select_draft w;
    open<bc_w_select_draft>(w, QString(), [&](bc_w_select_draft& w) {
        // A widget gets the focus through its active window, so the window is activated and the
        // events are run before the focus is looked at.
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        EXPECT_EQ(w.focusWidget(), w.sle_1);
        // The keys go to whatever holds the focus, so the test fails if opening the window puts it
        // anywhere but the keyword edit.
        QTest::keyClicks(w.focusWidget(), QStringLiteral("Name"));
        EXPECT_EQ(w.sle_1->text(), QStringLiteral("Name"));
        w.cb_cancel->click();
    });
}
