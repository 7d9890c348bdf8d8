/*
 * Tests message boxes with a recorder that takes the place of the box and supplies answers, with
 * the real QMessageBox driven by a timer inside its modal loop, and in unattended mode, where a
 * notice goes to a log function. The responder and the log function stay set until replaced, so
 * the tests that wait on a real box clear the responder first.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <QRegularExpression>

#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/platform_texts.h"
#include "platform/runtime/unattended.h"
#include "platform/testkit/test_env.h"

namespace {

TEST(MessageBox, ResponderSeesEveryBoxAndAnswersInOrder) {
    message_box_recorder boxes;
    // The prepared answers are used up in order, 2 and then 1; the third call finds none left and
    // gets default_answer.
    boxes.answers = {2, 1};
    EXPECT_EQ(messagebox("询问", "确定要退出吗?", mb_icon::question, mb_buttons::yesno, 2), 2);
    EXPECT_EQ(messagebox("提示", "完成"), 1);
    boxes.default_answer = 3;
    EXPECT_EQ(messagebox("错误", "x", mb_icon::stopsign, mb_buttons::yesnocancel), 3);
    ASSERT_EQ(boxes.calls.size(), 3u);
    EXPECT_EQ(boxes.calls[0].title, "询问");
    EXPECT_EQ(boxes.calls[0].text, "确定要退出吗?");
    EXPECT_EQ(boxes.calls[0].icon, mb_icon::question);
    EXPECT_EQ(boxes.calls[0].buttons, mb_buttons::yesno);
    EXPECT_EQ(boxes.calls[0].default_button, 2);
    EXPECT_EQ(boxes.calls[1].buttons, mb_buttons::ok);
    // A default outside the buttons falls back to the first.
    messagebox("t", "x", mb_icon::none, mb_buttons::ok, 5);
    EXPECT_EQ(boxes.last().default_button, 1);
}

// The real box: a question without Cancel is answered only by one of its buttons.
TEST(MessageBox, EscapeAndTheCloseBoxLeaveAQuestionOpen) {
    set_message_box_responder({});
    struct row {
        mb_buttons buttons;
        int escape_answer;  // 0: Esc leaves the box open
    };
    const row rows[] = {{mb_buttons::yesno, 0},
                        {mb_buttons::abortretryignore, 0},
                        {mb_buttons::yesnocancel, 3},
                        {mb_buttons::ok, 1},
                        {mb_buttons::okcancel, 2}};
    for (const row& r : rows) {
        bool stayed_open = false;
        // Queued before messagebox blocks, so it runs inside the box's own event loop. The
        // references stay valid because messagebox returns within the same round of the loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            // Esc where the user presses it: on the button that has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
            // Esc alone has to answer these boxes, so nothing else is pressed that could supply
            // the result instead.
            if (r.escape_answer != 0)
                return;
            box->close();
            // Pending events are handled first, so that a close which did go through would show in
            // isVisible.
            QCoreApplication::processEvents();
            stayed_open = box->isVisible();
            // A box that ignores both Esc and the close box still needs a button pressed, or
            // messagebox would not return and the test would hang.
            box->buttons().constLast()->click();
        });
        const int answer = messagebox("询问", "数据已经变动,要保存吗?", mb_icon::question, r.buttons, 1);
        if (r.escape_answer == 0) {
            EXPECT_TRUE(stayed_open) << int(r.buttons);
            // It is enough that some button answered; which one buttons() lists last is not part
            // of this test.
            EXPECT_GE(answer, 1);
        } else {
            EXPECT_EQ(answer, r.escape_answer) << int(r.buttons);
        }
    }
}

TEST(MessageBox, ButtonsSpeakChinese) {
    set_message_box_responder({});
    ASSERT_TRUE(install_platform_texts());
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // The texts are copied before the click, while the box and its buttons still exist.
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        box->buttons().constFirst()->click();
    });
    messagebox("询问", "确定要退出吗?", mb_icon::question, mb_buttons::yesnocancel);
    ASSERT_EQ(texts.size(), 3);
    // One character from U+4E00 to U+9FFF in each text is enough, so the wording can change
    // without breaking the test.
    for (const QString& t : texts)
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
            << t.toStdString();
}

TEST(MessageBox, UnattendedABoxGoesToTheLogOnceAndNothingWaits) {
    // The recorder catches a box that would be shown in spite of the log; until the log fails,
    // only the attended window may add to it.
    message_box_recorder boxes;
    fixed_clock clock(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    QStringList log;
    bool log_works = true;
    set_unattended_log([&](const QString& title, const QString& text) {
        log << title + "|" + text;
        return log_works;
    });
    {
        const unattended_scope nobody;
        EXPECT_EQ(messagebox("询问", "继续吗?", mb_icon::question, mb_buttons::yesno, 2), 2)
            << "the default button at once";
        EXPECT_EQ(messagebox("询问", "继续吗?", mb_icon::question, mb_buttons::yesno, 2), 2);
        clock.advance(59);
        // The icon and buttons are left out here and the call still counts as a repeat, so title
        // and text are what identify a notice.
        messagebox("询问", "继续吗?");
        EXPECT_EQ(log, QStringList{"询问|继续吗?"}) << "the same notice within a minute is logged once";
        // Now 60 seconds have passed since the first entry. That this one is logged shows that the
        // suppressed repeat at 59 seconds did not start the minute afresh.
        clock.advance(1);
        messagebox("询问", "继续吗?");
        EXPECT_EQ(log.size(), 2);
        EXPECT_TRUE(boxes.calls.empty()) << "the log's own pop-up shows what was logged";

        // A window for a person opened meanwhile is attended: its boxes wait as ever.
        QWidget window;
        // The hook plays the person at the window: it asks a question as the window's code would,
        // then closes the window so that open_with_parm can return.
        set_modal_hook([](QWidget* w) {
            messagebox("询问", "保存吗?", mb_icon::question, mb_buttons::yesno);
            w->close();
        });
        open_with_parm(&window);
        set_modal_hook({});
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_TRUE(boxes.last().waits);
        // The attended state lasts only as long as the window; afterwards the surrounding scope
        // applies again.
        EXPECT_TRUE(unattended());
        boxes.calls.clear();

        // A notice the log could not take must not be lost: it is shown as a box after all, but as
        // one that does not wait, since nobody is there to answer it.
        log_works = false;
        messagebox("错误", "写不进日志");
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.last().text, "写不进日志");
        EXPECT_FALSE(boxes.last().waits);
    }
    EXPECT_FALSE(unattended());
    // The answer is the recorder's 1 and not the default button 2, which proves that the box was
    // really asked once the scope had ended.
    EXPECT_EQ(messagebox("询问", "继续吗?", mb_icon::question, mb_buttons::yesno, 2), 1);
    EXPECT_TRUE(boxes.last().waits) << "an operator's box is answered as before";
    // The log function writes to local variables of this test, so it is removed before they
    // disappear.
    set_unattended_log({});
}

TEST(MessageBox, AShownMessageIsOpenWithoutWaitingAndNotStacked) {
    // The second, identical call has to leave the first box as the only one open.
    for (int i = 0; i < 2; ++i)
        show_message("提示", "数据库被锁定", mb_icon::exclamation);
    int open = 0;
    // The test holds no pointer to the box, so it looks for it by its text among the top-level
    // widgets, and closes what it finds so that later tests do not meet it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->isVisible() && box->text() == "数据库被锁定") {
            EXPECT_FALSE(box->isModal());
            ++open;
            box->close();
        }
    EXPECT_EQ(open, 1);
}

}  // namespace
