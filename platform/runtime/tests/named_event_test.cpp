/*
 * Checks calling an object's events by name, on a QObject whose slots only append to a list, so
 * the list shows which body ran and when. A trigger has run its body by the time it returns, while
 * a post waits for processEvents, which the tests call themselves. The answers expected are 1 for
 * a declared event or an accepted post, a defined body's own number, and -1 when nothing fits.
 */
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
    // Both arguments are temporaries, gone before processEvents delivers the call, so the post has
    // to keep its own copies.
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

TEST(NamedEvent, DefinedEventsAnswerTheirBodyAndGoWithTheirObject) {
    auto* t = new target;
    QStringList ran;
    define_event(t, "ue_update", [&] {
        ran << "update";
        // A body's 0 comes back as it is: it counts as an answer, unlike -1.
        return 0L;
    });
    // A defined body takes the place of a declared event of the same name.
    define_event(t, "ue_plain", [&] {
        ran << "defined plain";
        return 7L;
    });
    EXPECT_EQ(trigger_event(t, "ue_update"), 0);
    EXPECT_EQ(trigger_event(t, "ue_plain"), 7);
    EXPECT_TRUE(t->seen.isEmpty());

    EXPECT_EQ(post_event(t, "ue_update"), 1);
    // The posted update has not run yet, so the list still holds two entries.
    EXPECT_EQ(ran, (QStringList{"update", "defined plain"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 3);

    // Removed, the declared event answers again; never defined nor declared answers -1.
    define_event(t, "ue_plain", {});
    EXPECT_EQ(trigger_event(t, "ue_plain"), 1);
    EXPECT_EQ(t->seen, QStringList{"plain"});
    EXPECT_EQ(trigger_event(t, "ue_setstopflag"), -1);

    // A posted call of an object destroyed meanwhile runs nothing.
    EXPECT_EQ(post_event(t, "ue_update"), 1);
    delete t;
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 3);
    // Definitions belong to one object: another of the same class knows no ue_update.
    target fresh;
    EXPECT_EQ(trigger_event(&fresh, "ue_update"), -1);
}

}  // namespace

#include "named_event_test.moc"
