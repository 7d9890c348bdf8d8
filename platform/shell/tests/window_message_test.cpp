/*
 * Checks that a message number bound to a method name reaches that method: directly, with its
 * result, through send_message, and from the event loop through post_message. Unbound numbers and
 * unfit methods give 0 or false.
 */
#include "platform/shell/window_message.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

namespace {

class message_window : public QObject {
    Q_OBJECT
  public:
    std::vector<std::pair<quint32, qint32>> got;
    Q_INVOKABLE qint32 ue_answer(quint32 wparam, qint32 lparam) {
        got.emplace_back(wparam, lparam);
        return static_cast<qint32>(wparam) + lparam;
    }
    // Takes one argument instead of two, so a message bound to it can't be delivered.
    Q_INVOKABLE qint32 ue_wrong(qint32 a) { return a; }
};

}  // namespace

TEST(window_message, a_bound_message_runs_its_event_at_once_or_queued) {
    message_window w;
    bind_message(&w, 1024, "ue_answer");
    EXPECT_EQ(send_message(&w, 1024, 2, 3), 5);
    EXPECT_EQ(send_message(&w, 1025, 2, 3), 0);
    EXPECT_TRUE(post_message(&w, 1024, 7, -1));
    // Still only the sent call; the posted one waits for processEvents.
    EXPECT_EQ(w.got.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.got.back(), std::make_pair(7u, -1));

    // An empty name ends the binding, so the same send gives 0 instead of 5.
    bind_message(&w, 1024, "");
    EXPECT_EQ(send_message(&w, 1024, 2, 3), 0);
    bind_message(&w, 1026, "ue_wrong");
    EXPECT_EQ(send_message(&w, 1026, 2, 3), 0);
    EXPECT_FALSE(post_message(&w, 1026, 2, 3));
    EXPECT_EQ(send_message(nullptr, 1024, 1, 1), 0);
}

#include "window_message_test.moc"
