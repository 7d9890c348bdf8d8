#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include "platform/runtime/named_event.h"

namespace {

class target : public QObject {
    Q_OBJECT
  public:
    QStringList seen;
    Q_INVOKABLE void ue_plain() { seen << "plain"; }
    Q_INVOKABLE void ue_args(qint32 n, const QString& s) { seen << QString("args %1 %2").arg(n).arg(s); }
};

TEST(NamedEvent, TriggerRunsAtOncePostRunsLaterMissingDoesNothing) {
    target t;
    EXPECT_EQ(trigger_event(&t, "ue_plain"), 1);
    EXPECT_EQ(t.seen, QStringList{"plain"});
    EXPECT_EQ(post_event(&t, "ue_args", qint32(7), QString("x")), 1);
    EXPECT_EQ(trigger_event(&t, "ue_plain"), 1);
    EXPECT_EQ(t.seen, (QStringList{"plain", "plain"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(t.seen, (QStringList{"plain", "plain", "args 7 x"}));

    EXPECT_EQ(trigger_event(&t, "ue_missing"), -1);
    EXPECT_EQ(post_event(&t, "ue_plain", qint32(1)), -1);  // wrong argument count
    EXPECT_EQ(trigger_event(nullptr, "ue_plain"), -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.seen.size(), 3);
}

}  // namespace

#include "named_event_test.moc"
