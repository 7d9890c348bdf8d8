/*
 * Checks how a window takes its opening string and how its switches act. The parameter tests build
 * or spell a marker string, open a window with it and read the fields back from a modal hook,
 * which also closes the window so that the open call can return. The switch tests set a public
 * flag on a window and then look at closing, stacking, position or mouse presses. Each test makes
 * its test_env before it makes a window.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "foundation/pqx_w_master.h"
#include "foundation/window_parm.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/nullable.h"
#include "platform/testkit/test_env.h"

namespace {

// Counts the presses that reach mousedown. One child button serves to show that a press on a child
// isn't counted; the other is the cancel button, whose click closes the window with "esc".
class probe_window : public pqx_w_master {
    Q_OBJECT
  public:
    probe_window() {
        button = new QPushButton(QStringLiteral("x"), this);
        button->setGeometry(10, 10, 60, 30);
        cancel = new QPushButton(QStringLiteral("取消"), this);
        cancel->setGeometry(80, 10, 60, 30);
        set_cancel_button(cancel);
        connect(cancel, &QPushButton::clicked, this,
                [this] { close_with_return(this, QStringLiteral("esc")); });
    }
    long mousedown(uint flags, int x, int y) override {
        // Counted before the base class acts, so a press shows up whatever the base then does with
        // it.
        ++presses;
        return pqx_w_master::mousedown(flags, x, y);
    }
    QPushButton* button;
    QPushButton* cancel;
    int presses = 0;
};

// Opens a window with the parameter and reads fields 0 to 9 inside it.
QStringList fields_of(const QString& parm) {
    pqx_w_master w;
    QStringList fields;
    // Set before the open call, which runs the hook while the window is open.
    set_modal_hook([&](QWidget*) {
        // Goes one past field 8, the last that parm_field reads, so index 9 has to come back
        // empty.
        for (int i = 0; i <= 9; ++i)
            fields << w.wf_getparm(i);
        close_with_return(&w, QString());
    });
    open_with_parm(&w, parm);
    // The hook refers to w and fields, which end with this function, so it is cleared before they
    // go.
    set_modal_hook({});
    return fields;
}

TEST(WindowParameter, FieldsAreReadBetweenTwoCharacterMarkers) {
    test_env env;
    struct row {
        QString parm;
        QStringList fields;  // fields 0..9
    };
    const QString e;
    // In the second row field 2 is " 12 " in the string and "12" when read, because the window
    // trims the value. In the third, "i" follows "#9", but position 9 can't be read, so it stays
    // empty.
    const row rows[] = {
        {"#1N#2", {e, "N", e, e, e, e, e, e, e, e}},
        {"  #1E#2 12 #3  ", {e, "E", "12", e, e, e, e, e, e, e}},
        {"#1a#2b#3c#4d#5e#6f#7g#8h#9i#10", {e, "a", "b", "c", "d", "e", "f", "g", "h", e}},
        {"#1x#2y#3z#4", {e, "x", "y", "z", e, e, e, e, e, e}},
        // Field 1 holding "#3" spelled by hand: field 2 still runs from its marker to the next "#3".
        {"#1a#3b#2c#3", {e, "a#3b", "c", e, e, e, e, e, e, e}},
        {"#0zero#1one#2", {"zero", "one", e, e, e, e, e, e, e, e}},
        {"", {e, e, e, e, e, e, e, e, e, e}},
    };
    for (const row& r : rows)
        EXPECT_EQ(fields_of(r.parm), r.fields) << r.parm.toStdString();

    // The string is set directly, without opening, so a real field is there and a negative
    // position must still answer empty.
    pqx_w_master w;
    w.is_parm = QStringLiteral("#1a#2");
    EXPECT_EQ(w.wf_getparm(-1), "");
}

TEST(WindowParameter, FieldOneHoldingTheNextMarkerEndsThere) {
    test_env env;
    // Field 1's own "#2" ends it; field 2 then runs to the first "#3".
    EXPECT_EQ(fields_of("#1a#2b#2c#3").mid(1, 2), (QStringList{"a", "b#2c"}));
}

TEST(WindowParameter, EveryValueComesBackUnchanged) {
    test_env env;
    // The closing marker is one past the last field: two values end with "#3", and no values leave
    // just "#1".
    EXPECT_EQ(make_parm({"E", "12"}), "#1E#212#3");
    EXPECT_EQ(make_parm({"N"}), "#1N#2");
    EXPECT_EQ(make_parm({}), "#1");
    // Song names, paths and user ids hold whatever the operator typed.
    const QStringList values = {"A#3B",  "/music/#5/x.mp3", "",         "#",    "##", "#2", "a#",
                                "晨曲 ", " 前后 ",          "#1#2#3#4", "\t\n", "0",  "12"};
    for (const QString& v : values) {
        // The value under test stands at fields 2, 4 and 6 between plain neighbours, so one that
        // ended early or ran on would spoil a field beside it too.
        const QStringList fields = {"7", v, "00:00", v, "100", v};
        const QString parm = make_parm(fields);
        for (int i = 0; i < fields.size(); ++i)
            EXPECT_EQ(parm_field(parm, i + 1), fields.at(i)) << parm.toStdString() << " field " << i + 1;
        // "#7" closes field 6 and no "#8" follows, so field 7 has a start but no end.
        EXPECT_EQ(parm_field(parm, 7), "");
        // Through a window: the same values, trimmed of blanks at their ends.
        const QStringList read = fields_of(parm);
        for (int i = 0; i < fields.size(); ++i)
            EXPECT_EQ(read.at(i + 1), trim_blanks(fields.at(i))) << parm.toStdString();
    }
    // A user id holding a marker opens that user, not a shorter one.
    EXPECT_EQ(fields_of(make_parm({"V", "a#3"})).at(2), "a#3");
}

TEST(WindowParameter, OpenKeepsTheParameterTrimmedOfBlanksOnly) {
    test_env env;
    pqx_w_master w;
    set_modal_hook([&](QWidget*) { close_with_return(&w, "T"); });
    EXPECT_EQ(open_with_parm(&w, "  \t#1N#2 "), "T");
    // Trimming at the front stops at the tab, which isn't a blank; the single blank at the end
    // goes.
    EXPECT_EQ(w.is_parm, "\t#1N#2");
}

TEST(WindowSwitches, NotCloseableRefusesUserAndCode) {
    test_env env;
    pqx_w_master w;
    w.ib_closeable = false;
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(close_with_return(&w, "T"));
    // A new QCloseEvent starts out accepted, so a false isAccepted() shows that the window itself
    // refused it.
    QCloseEvent by_user;
    QCoreApplication::sendEvent(&w, &by_user);
    EXPECT_FALSE(by_user.isAccepted());
    EXPECT_TRUE(w.isVisible());
    w.ib_closeable = true;
    EXPECT_TRUE(w.close());
}

TEST(WindowSwitches, TopMostWhenOpened) {
    test_env env;
    pqx_w_master plain, top;
    top.ib_topmost = true;
    open_popup(&plain);
    // Opened after its switch was set; the plain window shows that the hint doesn't come by
    // default.
    open_popup(&top);
    EXPECT_FALSE(plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(top.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(top.isVisible());
}

TEST(WindowSwitches, CentringHalvesTheDifferenceAndMayGoNegative) {
    test_env env;
    pqx_w_master w;
    const QRect screen = w.screen()->geometry();
    // An odd difference loses its half: on a screen 800 wide, (800 - 201) / 2 is 299.
    w.resize(201, 101);
    w.move(0, 0);
    w.wf_setcenter();
    EXPECT_EQ(w.pos(),
              QPoint(screen.x() + (screen.width() - 201) / 2, screen.y() + (screen.height() - 101) / 2));

    // The differences are now -41 and -21. Integer division goes towards zero, giving -20 and -10,
    // where rounding down would give -21 and -11.
    w.resize(screen.width() + 41, screen.height() + 21);
    w.wf_setcenter();
    EXPECT_EQ(w.pos(), QPoint(screen.x() - 20, screen.y() - 10));
}

TEST(WindowSwitches, CentreWindowRecentresAtEveryShowAndHide) {
    test_env env;
    pqx_w_master w;
    w.resize(200, 100);
    w.show();
    // Taken after the first show; the last check expects centring to bring the window back to this
    // point.
    const QPoint centred = w.pos();
    w.move(centred + QPoint(37, 23));
    w.hide();
    w.show();
    EXPECT_EQ(w.pos(), centred + QPoint(37, 23)) << "centred again without ib_centerwindow";
    w.ib_centerwindow = true;
    // Moved away from the centre once more. No show comes before the check, so only the centring
    // done by hide() can restore the position.
    w.move(0, 0);
    w.hide();
    EXPECT_EQ(w.pos(), centred);
}

TEST(WindowSwitches, OnlyAPressOnTheBareClientAreaCountsAsABodyPress) {
    test_env env;
    probe_window w;
    w.ib_movewindow = true;
    w.show();
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(w.presses, 0);
    // This point is clear of both buttons, whose rectangles end at x 140 and y 40.
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(w.presses, 1);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(300, 200));
}

TEST(WindowSwitches, EscapeClicksTheCancelButton) {
    test_env env;
    probe_window w;
    // The key goes to the plain button, so the window has to turn Escape into a click on the
    // cancel button to answer "esc".
    set_modal_hook([&](QWidget*) { QTest::keyClick(w.button, Qt::Key_Escape); });
    EXPECT_EQ(open_with_parm(&w), "esc");
}

}  // namespace

#include "pqx_w_master_test.moc"
