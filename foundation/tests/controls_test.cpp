/*
 * Drives the control ancestors with simulated keys, clicks and focus changes and checks the text,
 * focus, signals or pixels that result. Most tests use the form template, which puts the control
 * under test first in an active window, so that moving on by one tab step shows as the plain edit
 * gaining the focus. Other tests build their own window, for nesting in tab pages and for
 * painting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_gb.h"
#include "foundation/pqx_o_sle.h"
#include "foundation/pqx_o_st.h"
#include "foundation/pqx_w_master.h"
#include "foundation/uo_statictext.h"
#include "platform/testkit/test_env.h"

namespace {

// A window with three focusable controls in tab order: first, then a plain edit, then a button.
template <typename First>
struct form {
    // Declared first because the controls below take it as their parent; it also deletes them when
    // the form goes out of scope.
    pqx_w_master window;
    First* first = new First(&window);
    QLineEdit* next = new QLineEdit(&window);
    pqx_o_cb* button = new pqx_o_cb(&window);
    form() {
        first->setGeometry(10, 10, 100, 24);
        next->setGeometry(10, 40, 100, 24);
        button->setGeometry(10, 70, 100, 24);
        QWidget::setTabOrder(first, next);
        QWidget::setTabOrder(next, button);
        // The window has to be visible and active before setFocus(), or hasFocus() would stay
        // false and the focus checks would prove nothing.
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
    }
};

TEST(EditAncestor, EnterMovesOnLikeTabWhateverTheModifiers) {
    test_env env;
    for (auto modifier : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        // A new form for each modifier, so the focus starts on the first control again.
        form<pqx_o_sle> f;
        QTest::keyClick(f.first, Qt::Key_Return, modifier);
        EXPECT_TRUE(f.next->hasFocus()) << int(modifier);
    }
    form<pqx_o_sle> f;
    EXPECT_EQ(f.first->ue_keydown(65, 0), 0);
    EXPECT_EQ(f.first->ue_keydown(13, 0), 1);
    // Brings the focus back in case the handled Enter moved it, so the last check really starts
    // from this control.
    f.first->setFocus();
    f.first->ib_entertab = false;
    EXPECT_EQ(f.first->ue_keydown(13, 0), 0);
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_TRUE(f.first->hasFocus());
}

TEST(EditAncestor, FocusSelectsTheWholeText) {
    test_env env;
    form<pqx_o_sle> f;
    f.next->setFocus();
    f.first->setText(QStringLiteral("张三 abc"));
    f.first->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.first->selectedText(), QStringLiteral("张三 abc"));

    f.next->setFocus();
    f.first->ib_autoselect = false;
    // Clears any selection left from the first half; an empty result then means that gaining the
    // focus selected nothing.
    f.first->deselect();
    f.first->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.first->selectedText(), "");
}

TEST(EditAncestor, UserEditsRaiseEnchangeButCodeDoesNot) {
    test_env env;
    struct counting : pqx_o_sle {
        using pqx_o_sle::pqx_o_sle;
        int changes = 0;
        // Counts its own calls: typing a and b makes 2, and a call caused by setText() would make
        // it 3.
        long ue_enchange() override { return ++changes; }
    };
    form<counting> f;
    QTest::keyClicks(f.first, "ab");
    f.first->setText("set by code");
    EXPECT_EQ(f.first->changes, 2);
}

TEST(EditMaskAncestor, EnterTabsAndTheMaskLimitsWhatIsTyped) {
    test_env env;
    form<pqx_o_em> f;
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_TRUE(f.next->hasFocus());

    f.first->setmask("###");
    f.first->setFocus();
    f.first->settext("");
    // 1 and 2 are taken, the letter and the point are refused, 3 fills the last place and 4 finds
    // no room, which leaves 123.
    QTest::keyClicks(f.first, "12a.34");
    EXPECT_EQ(f.first->text(), "123");

    f.first->setmask("###########.00");
    f.first->settext("");
    // The mask has two decimal places, so the 5 is dropped.
    QTest::keyClicks(f.first, "12.345");
    EXPECT_EQ(f.first->text(), "12.34");
}

TEST(EditMaskAncestor, SpinStepsWithinItsRange) {
    test_env env;
    form<pqx_o_em> f;
    f.first->setmask("###");
    // With the limits 0 and 100 and a step of 1, 99 goes to 100 and stays there, and 0 stays at 0:
    // a number stops at its limit and does not wrap.
    f.first->setspin(true, 0, 100, 1);
    f.first->settext("99");
    f.first->stepBy(1);
    EXPECT_EQ(f.first->text(), "100");
    f.first->stepBy(1);
    EXPECT_EQ(f.first->text(), "100");
    f.first->settext("0");
    f.first->stepBy(-1);
    EXPECT_EQ(f.first->text(), "0");

    f.first->setmask("hh:mm");
    f.first->settext("23:59");
    f.first->setFocus();
    // The cursor decides which part a step changes. At the end it is the minutes, and 23:59 wraps
    // to 00:00; at the start it is the hours, giving 01:00.
    QTest::keyClick(f.first, Qt::Key_End);
    f.first->stepBy(1);
    EXPECT_EQ(f.first->text(), "00:00");
    QTest::keyClick(f.first, Qt::Key_Home);
    f.first->stepBy(1);
    EXPECT_EQ(f.first->text(), "01:00");
}

// Whatever the clicks, the time mask holds the digits typed, from its first place; a focus given back
// (after a refusal's message) starts the typing afresh.
TEST(EditMaskAncestor, ATypedTimeIsWhatTheFieldHoldsWhateverTheClicks) {
    test_env env;
    // Each case starts from 01:41 with the focus elsewhere, so the old digits must be gone at the
    // end. A single 7 leaves the other places open, and 2400 is held as typed, without a check of
    // the hour.
    const struct {
        std::vector<const char*> steps;  // click, click-minutes, double-click, tab-in, refocus; digits
        const char* shown;
    } cases[] = {
        {{"click", "0040"}, "00:40"},
        {{"click", "click", "2330"}, "23:30"},
        {{"tab-in", "click-minutes", "0040"}, "00:40"},
        {{"click", "double-click", "1205"}, "12:05"},
        {{"click", "2330", "refocus", "0040"}, "00:40"},
        {{"tab-in", "7"}, "7_:__"},
        {{"click", "2400"}, "24:00"},
    };
    for (const auto& c : cases) {
        form<pqx_o_em> f;
        f.first->setmask("hh:mm");
        f.first->setspin(true);
        f.first->settext("01:41");
        f.next->setFocus();
        // Collects the steps so that a failure names its case.
        std::string where;
        for (const char* step : c.steps) {
            const std::string s = step;
            where += s + " ";
            // The clicks go to the line edit inside the control, since that is the widget that
            // places the cursor.
            QWidget* edit = f.first->findChild<QLineEdit*>();
            // Three quarters across falls on the minutes; the plain click, 4 pixels from the left
            // edge, falls on the hours.
            const QPoint minutes(edit->width() * 3 / 4, edit->height() / 2);
            if (s == "click")
                QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
            else if (s == "click-minutes")
                QTest::mouseClick(edit, Qt::LeftButton, {}, minutes);
            else if (s == "double-click")
                QTest::mouseDClick(edit, Qt::LeftButton, {}, minutes);
            else if (s == "tab-in")
                QTest::keyClick(f.next, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (s == "refocus") {
                // The focus returns with the reason Qt gives when a window becomes active again,
                // not as a click or a tab, and the next digits must still replace 23:30.
                f.button->setFocus(Qt::OtherFocusReason);
                f.first->setFocus(Qt::ActiveWindowFocusReason);
            } else
                QTest::keyClicks(f.first, QString::fromLatin1(step));
        }
        EXPECT_EQ(f.first->text(), QString::fromLatin1(c.shown)) << where;
    }
}

TEST(ButtonAncestor, EnterClicksOrTabsAsItsSwitchesSay) {
    test_env env;
    struct row {
        bool enterclicked, entertab;
        int clicks;
        bool focus_moved;
    };
    // With both switches on the click wins and the focus stays; only entertab alone moves it on.
    for (const row r : {row{true, false, 1, false}, row{true, true, 1, false}, row{false, true, 0, true},
                        row{false, false, 0, false}}) {
        form<pqx_o_cb> f;
        QSignalSpy clicked(f.first, &QPushButton::clicked);
        f.first->ib_enterclicked = r.enterclicked;
        f.first->ib_entertab = r.entertab;
        QTest::keyClick(f.first, Qt::Key_Return);
        EXPECT_EQ(clicked.count(), r.clicks) << r.enterclicked << r.entertab;
        EXPECT_EQ(f.next->hasFocus(), r.focus_moved) << r.enterclicked << r.entertab;
        // A key other than Enter is answered 0 under each setting.
        EXPECT_EQ(f.first->ue_keydown(32, 0), 0);
    }
}

TEST(ControlAncestors, ParentWindowIsFoundThroughTabPages) {
    test_env env;
    pqx_w_master window;
    auto* tabs = new QTabWidget(&window);
    // Made without a parent because addTab() gives it one inside the tab widget. The search from
    // nested therefore has to climb past the page and the tab widget's own layers to reach the
    // window.
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("页"));
    auto* nested = new pqx_o_cb(page);
    auto* frame = new pqx_o_gb(page);
    auto* direct = new pqx_o_cb(&window);
    EXPECT_EQ(nested->of_getparentwin(), &window);
    EXPECT_EQ(frame->of_getparentwin(), &window);
    EXPECT_EQ(direct->of_getparentwin(), &window);
    EXPECT_EQ(nested->text(), "none");
    EXPECT_EQ(pqx_o_st().text(), "none");
}

TEST(PaintedText, PictureBeneathIsPaintedBeforeTheText) {
    test_env env;
    QWidget window;
    window.resize(200, 100);
    auto* picture = new QLabel(&window);
    QPixmap blue(200, 100);
    blue.fill(Qt::blue);
    picture->setPixmap(blue);
    picture->setGeometry(0, 0, 200, 100);
    auto* label = new uo_statictext(&window);
    label->setFrameShape(QFrame::NoFrame);
    label->setGeometry(20, 20, 150, 40);
    // Solid block characters give areas of pure text colour, so the search below does not depend
    // on how glyph edges are smoothed.
    label->setText(QStringLiteral("██████"));
    EXPECT_FALSE(label->isEnabled());
    const QImage shot = window.grab().toImage();
    bool red = false;
    // Looks for one pure red pixel inside the label's rectangle, x 20 to 169 and y 20 to 59.
    for (int x = 20; x < 170 && !red; ++x)
        for (int y = 20; y < 60 && !red; ++y)
            red = shot.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(red) << "the label's text is drawn";
    // This point lies just inside the label's bottom right corner, beyond the text, so a
    // background filled by the label would show here.
    EXPECT_EQ(shot.pixelColor(168, 58), QColor(Qt::blue)) << "the picture shows through the label";
    // The flag must be down again once the painting is over.
    EXPECT_FALSE(label->ib_painting);
}

}  // namespace
