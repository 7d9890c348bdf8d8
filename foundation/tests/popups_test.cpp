/*
 * Opens the popups for real and checks what the user sees: a wait box that is painted before the
 * caller goes on, and two result boxes that ignore input and leave on their own timer. Each popup
 * is held in a QPointer and opened with open_popup; drain_deletes runs after it closes, so a null
 * pointer shows that the window deleted itself. A test_env is created first, before the widgets.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "foundation/pqx_o_st.h"
#include "foundation/pqx_w_fail.h"
#include "foundation/pqx_w_message.h"
#include "foundation/pqx_w_sucess.h"
#include "platform/runtime/modal.h"
#include "platform/testkit/test_env.h"

namespace {

// No event loop runs after a close here, so a deferred delete would stay queued and the QPointer
// would still be set.
void drain_deletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WaitBox, ShowsTheWholeTrimmedTextTopMostCentredAndKeepsItsSize) {
    test_env env;
    QPointer<pqx_w_message> box = new pqx_w_message;
    const QSize size = box->size();
    // The marks #1 and #2 and the 200 repeated characters must come through uncut; only the two
    // blanks put in front are dropped.
    const QString text = QStringLiteral("正在搜索歌曲目录,请稍候...#1x#2 ") + QString(200, QChar(0x6B4C));
    open_popup(box, QStringLiteral("  ") + text);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->st_msg->text(), text.trimmed());
    EXPECT_EQ(box->size(), size);
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect screen = box->screen()->geometry();
    EXPECT_EQ(box->pos().x(), screen.x() + (screen.width() - box->width()) / 2);
    box->close();
    drain_deletes();
    EXPECT_TRUE(box.isNull());
}

// The caller's long work follows the opening at once: the text must be on the screen by then.
TEST(WaitBox, IsPaintedBeforeTheCallerGoesOn) {
    test_env env;
    QPointer<pqx_w_message> box = new pqx_w_message;
    struct paint_counter : QObject {
        QStringList painted;
        bool eventFilter(QObject* o, QEvent* e) override {
            // The cast holds because the filter sits on st_msg alone.
            if (e->type() == QEvent::Paint)
                painted << static_cast<QLabel*>(o)->text();
            return false;
        }
    } counter;
    box->st_msg->installEventFilter(&counter);
    open_popup(box, QStringLiteral("正在输出音频文件,请稍候..."));
    EXPECT_TRUE(box->windowHandle()->isExposed());
    ASSERT_FALSE(counter.painted.isEmpty());
    EXPECT_EQ(counter.painted.first(), QStringLiteral("正在输出音频文件,请稍候..."));
    box->st_msg->removeEventFilter(&counter);
    box->close();
    drain_deletes();
}

template <typename Popup>
void closes_itself(const QString& word) {
    test_env env;
    QPointer<Popup> p = new Popup;
    open_popup(p);
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(p->st_1->text(), word);
    EXPECT_FALSE(p->isEnabled());
    EXPECT_TRUE(p->timer_running());
    EXPECT_EQ(p->timer_interval(), 1000);
    QTest::mouseClick(p, Qt::LeftButton);
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_TRUE(p->isVisible()) << "input does not close it";
    // Calling the tick by hand spares the one-second wait.
    p->timer();
    drain_deletes();
    EXPECT_TRUE(p.isNull());
}

TEST(Popups, SuccessClosesItselfAtItsFirstTick) {
    closes_itself<pqx_w_sucess>("操作成功");
}
TEST(Popups, FailureClosesItselfAtItsFirstTick) {
    closes_itself<pqx_w_fail>("操作失败");
}

}  // namespace
