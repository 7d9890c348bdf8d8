// The relative-volume input answers the typed value within 0 to 100, or nothing.
#include <QApplication>
#include <QTest>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "windows/musictasks/bc_w_input_relativevolume.h"
#include "windows/musictasks/tests/musictasks_fixture.h"

namespace {

// The steps handed to open() run inside the opened window, and open() returns the window's answer.
// "(left open)" is the result expected when the steps did not close it.
class relative_volume : public musictasks_fixture {};

// Covers both ends of the range and the first value beyond it: 0 and 100 are answered, 101 is
// refused.
TEST_F(relative_volume, ok_answers_the_value_within_0_to_100_and_cancel_answers_nothing) {
    // typed has three states: no value leaves the edit as it was opened, an empty string clears
    // it, and other text replaces it.
    const struct {
        QString parm;
        std::optional<QString> typed;
        bool cancel;
        QString answer;
    } cases[] = {
        {QStringLiteral(" 60 "), {}, false, QStringLiteral("60")},
        {QStringLiteral("60"), QStringLiteral("0"), false, QStringLiteral("0")},
        {QStringLiteral("60"), QStringLiteral("100"), false, QStringLiteral("100")},
        {QStringLiteral("60"), QStringLiteral("101"), false, QStringLiteral("(left open)")},
        {QStringLiteral("60"), QStringLiteral("999"), false, QStringLiteral("(left open)")},
        {QStringLiteral("60"), QString(), false, QString()},  // empty passes, and means nothing to the opener
        {QStringLiteral("60"), QStringLiteral("30"), true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parm.toStdString() + "/" + c.typed.value_or(QStringLiteral("-")).toStdString());
        // The checks below count the messages of one case, so those of the case before must go.
        boxes.calls.clear();
        bc_w_input_relativevolume w;
        QString shown;
        EXPECT_EQ(open<bc_w_input_relativevolume>(w, c.parm,
                                                  [&](bc_w_input_relativevolume& w) {
                                                      EXPECT_EQ(w.windowTitle(), "歌曲音量");
                                                      // Read before anything is typed, so this is what the
                                                      // window made of its parameter.
                                                      shown = w.em_1->text();
                                                      if (c.typed)
                                                          w.em_1->settext(*c.typed);
                                                      (c.cancel ? w.cb_cancel : w.cb_ok)->click();
                                                  }),
                  c.answer);
        // Holds for " 60 " too: the blanks around the parameter are dropped.
        EXPECT_EQ(shown, "60");
        if (c.answer == "(left open)") {
            // An ASSERT, because last() below needs at least one recorded message.
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().title, gs_sysname);
            EXPECT_EQ(boxes.last().text, "相对音量的值必须在0-100之间！");
            EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
        } else {
            EXPECT_TRUE(boxes.calls.empty());
        }
    }
}

// The edit opens with 5, and after "10" it still has the focus, so the old digit does not count
// towards the three. The next 0 completes 100 and moves the focus to OK. Escape there still
// cancels: the answer is empty although 100 was typed.
TEST_F(relative_volume, a_third_digit_moves_on_and_enter_and_esc_answer_through_the_buttons) {
    bc_w_input_relativevolume w;
    EXPECT_EQ(open<bc_w_input_relativevolume>(w, QStringLiteral("5"),
                                              [&](bc_w_input_relativevolume& w) {
                                                  w.em_1->setFocus();
                                                  QTest::keyClicks(w.em_1, QStringLiteral("10"));
                                                  EXPECT_TRUE(w.em_1->hasFocus());
                                                  QTest::keyClicks(w.em_1, QStringLiteral("0"));
                                                  EXPECT_TRUE(w.cb_ok->hasFocus());
                                                  QTest::keyClick(w.cb_ok, Qt::Key_Escape);
                                              }),
              "");
}

}  // namespace
