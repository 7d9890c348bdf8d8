/*
 * Opens the volume window with a starting value, types over it if the case says so, presses OK or
 * Cancel, and compares the answer and the message boxes. The open helper runs the given steps
 * while the window is shown and hands back its answer. A refused volume keeps the window open,
 * which comes back as "(left open)".
 */
#include "windows/broadcasting/bc_w_input_bmvolume.h"
#include "broadcasting_fixture.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"

namespace {

class bmvolume_test : public broadcasting_test {};

TEST_F(bmvolume_test, OkAnswersTheDigitsWithinTheRangeAndCancelAnswersNothing) {
    // Both ends of the range, 0 and 100, are accepted and 101 is refused. An empty volume left as
    // it is passes OK without a message and answers an empty text.
    const struct {
        QString parm, typed;  // typed empty: the volume as opened
        bool cancel;
        QString answer;  // "(left open)": refused
    } cases[] = {
        {QStringLiteral(" 30 "), QString(), false, QStringLiteral("30")},
        {QStringLiteral("30"), QStringLiteral("0"), false, QStringLiteral("0")},
        {QStringLiteral("30"), QStringLiteral("100"), false, QStringLiteral("100")},
        {QStringLiteral("30"), QStringLiteral("101"), false, QStringLiteral("(left open)")},
        {QStringLiteral("30"), QStringLiteral("999"), false, QStringLiteral("(left open)")},
        {QString(), QString(), false, QString()},
        {QStringLiteral("30"), QStringLiteral("50"), true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parm.toStdString() + "/" + c.typed.toStdString());
        boxes.calls.clear();
        bc_w_input_bmvolume w;
        QString shown;
        EXPECT_EQ(open<bc_w_input_bmvolume>(w, c.parm,
                                            [&](bc_w_input_bmvolume& w) {
                                                // Taken before typing, since it has to show the
                                                // parameter without its outer spaces: " 30 " opens
                                                // as "30".
                                                shown = w.em_1->text();
                                                if (!c.typed.isEmpty())
                                                    w.em_1->settext(c.typed);
                                                (c.cancel ? w.cb_cancel : w.cb_ok)->click();
                                            }),
                  c.answer);
        EXPECT_EQ(shown, c.parm.trimmed());
        if (c.answer == "(left open)") {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().title, "校园广播");
            EXPECT_EQ(boxes.last().text, "背景音乐音量值必须在0-100之间！");
        } else {
            EXPECT_TRUE(boxes.calls.empty());
        }
    }
}

}  // namespace
