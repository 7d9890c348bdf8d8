/*
 * Exercises windows that keep their opener waiting for an answer, and modeless pop-ups that stay
 * usable beside them. The hook runs once the window is shown and plays the user: it sets an
 * answer, closes, minimises or opens further windows. The answer reaches the opener as the return
 * value of open_with_parm, while the parameter reaches the window through message() in on_open.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHideEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/runtime/modal.h"
#include "platform/testkit/test_env.h"

namespace {

// A window with switches for two awkward cases: closing itself while it is still being opened, and
// refusing to close. Because the class is declared in a source file, the moc file has to be
// included at the end, or on_open could not be called by name.
class dialog : public QWidget {
    Q_OBJECT
  public:
    QString opened_with;
    bool close_in_open = false;
    bool refuse_close = false;
    Q_INVOKABLE void on_open() {
        // Kept here at once, because the shared message() holds the answer instead of the
        // parameter after the window has closed.
        opened_with = message().stringparm;
        if (close_in_open)
            close_with_return(this, "early");
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        if (refuse_close)
            e->ignore();
        else
            e->accept();
    }
};

TEST(Modal, WindowGetsItsParameterAndAnswersWithItsText) {
    test_env env;
    dialog d;
    QStringList seen;
    set_modal_hook([&](QWidget* w) {
        seen << static_cast<dialog*>(w)->opened_with;
        EXPECT_TRUE(w->isVisible());
        close_with_return(w, "T");
    });
    EXPECT_EQ(open_with_parm(&d, "#1E#25#3"), "T");
    EXPECT_EQ(seen, QStringList{"#1E#25#3"});
    EXPECT_EQ(message().stringparm, "T");
    EXPECT_FALSE(d.isVisible());
}

TEST(Modal, PlainCloseAnswersEmptyAndNestedAnswersStayApart) {
    test_env env;
    dialog outer, inner;
    // One hook serves both windows, since opening the inner one from within it runs it a second
    // time. The inner answer "T" must not leak into the outer window, which closes without an
    // answer and so returns an empty string.
    set_modal_hook([&](QWidget* w) {
        if (w == &outer) {
            EXPECT_EQ(open_with_parm(&inner, "inner"), "T");
            outer.close();
        } else {
            close_with_return(w, "T");
        }
    });
    EXPECT_EQ(open_with_parm(&outer, "outer"), "");
}

TEST(Modal, RefusedCloseKeepsTheWindowOpenAndClosingInOpenNeverShows) {
    test_env env;
    dialog d;
    d.refuse_close = true;
    int rounds = 0;
    set_modal_hook([&](QWidget* w) {
        ++rounds;
        // A refused close reports false and leaves the window waiting. Its text "T" is dropped in
        // favour of the later "second", and the hook is not run again for the same opening.
        EXPECT_FALSE(close_with_return(w, "T"));
        EXPECT_TRUE(w->isVisible());
        d.refuse_close = false;
        EXPECT_TRUE(close_with_return(w, "second"));
    });
    EXPECT_EQ(open_with_parm(&d, "p"), "second");
    EXPECT_EQ(rounds, 1);

    dialog early;
    // This window answers from on_open, before it is shown: the hook must not run at all, yet the
    // answer still has to arrive.
    early.close_in_open = true;
    set_modal_hook([&](QWidget*) { ADD_FAILURE() << "a window that closed while opening was shown"; });
    EXPECT_EQ(open_with_parm(&early, "p"), "early");
}

TEST(Modal, MinimisingKeepsTheOpenerWaitingAndNoLaterHideOrCloseHurts) {
    test_env env;
    // Created on the heap, because the last part of the test deletes the window from within the
    // hook.
    auto* d = new dialog;
    bool waited = false;
    set_modal_hook([&](QWidget* w) {
        // Sets the answer without closing, so that the plain close further down can show that it
        // is kept.
        set_return(w, "T");
        w->showMinimized();
        // The window system's own hide of a minimised window.
        QHideEvent hidden;
        QCoreApplication::sendEvent(w, &hidden);
        QCoreApplication::processEvents();
        w->showNormal();
        // The close comes from a later turn of the event loop. Had the minimising or the hide
        // event ended the wait, open_with_parm would have returned before this ran and waited
        // would still be false.
        QTimer::singleShot(0, w, [&, w] {
            waited = true;
            // Closed from the title bar: the answer set before stands.
            w->close();
        });
    });
    EXPECT_EQ(open_with_parm(d, "p"), "T");
    EXPECT_TRUE(waited);
    // Shown, minimised, hidden and closed again after the wait, then destroyed while minimised.
    d->show();
    d->showMinimized();
    d->hide();
    d->show();
    d->close();
    set_modal_hook([&](QWidget* w) {
        w->showMinimized();
        // The opener is still waiting when its window is destroyed. It must return with an empty
        // answer and without touching the window, and d is not used after this point.
        delete w;
    });
    EXPECT_EQ(open_with_parm(d, "again"), "");
    set_modal_hook({});
}

TEST(Modal, CloseWithReturnOverridesTheSetAnswer) {
    test_env env;
    dialog d;
    set_modal_hook([&](QWidget* w) {
        set_return(w, "T");
        // The text given with the close is the later one and wins over the answer set before.
        close_with_return(w, "other");
    });
    EXPECT_EQ(open_with_parm(&d, "p"), "other");
    // An answer set on a window that is not waiting is not kept for its next opening.
    set_return(&d, "stale");
    set_modal_hook([&](QWidget* w) { w->close(); });
    EXPECT_EQ(open_with_parm(&d, "p"), "");
    set_modal_hook({});
}

// A pop-up that keeps its parameter and counts the clicks that really reach its button. The button
// is a child of the window and is deleted with it.
class finder : public QWidget {
    Q_OBJECT
  public:
    QString opened_with;
    int clicks = 0;
    QPushButton* button = new QPushButton(QStringLiteral("查找"), this);
    finder() {
        button->setGeometry(0, 0, 80, 30);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    Q_INVOKABLE void on_open() { opened_with = message().stringparm; }
};

TEST(Modeless, OpenedOnceRaisedAgainAndGoneWithOwnerOrGuard) {
    test_env env;
    auto* owner = new QWidget;
    owner->show();
    int made = 0;
    // The count of factory calls tells a newly made window from one that was found and raised.
    const auto make = [&]() -> QWidget* {
        ++made;
        return new finder;
    };
    // QPointer turns null when its window is deleted, so the test can ask about windows that
    // others delete.
    QPointer<QWidget> first = open_modeless(owner, "find", make, "#1a#2");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(static_cast<finder*>(first.data())->opened_with, "#1a#2");
    EXPECT_EQ(first->parentWidget(), owner);
    // Same owner and key: the open window comes back, the factory is not run, and on_open is not
    // called again, so the earlier parameter stays.
    EXPECT_EQ(open_modeless(owner, "find", make, "#1b#2"), first.data());
    EXPECT_EQ(static_cast<finder*>(first.data())->opened_with, "#1a#2");
    EXPECT_EQ(made, 1);
    // Another key or owner is another window.
    QPointer<QWidget> other = open_modeless(owner, "translate", make);
    EXPECT_NE(other.data(), first.data());

    // Closed, the next call makes a new one.
    first->close();
    // The closed window is deleted through a posted event, and no event loop runs here to deliver
    // it, so the delivery is forced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    QPointer<QWidget> second = open_modeless(owner, "find", make);
    EXPECT_TRUE(second);
    // Three so far: the first "find", "translate", and the "find" made after the close.
    EXPECT_EQ(made, 3);

    // A finder goes with the list it searches.
    auto* list = new QObject;
    // The last argument ties the window to the list. Deleting the list takes the window off the
    // screen at once; its deletion follows with the posted event.
    QPointer<QWidget> guarded = open_modeless(owner, "guarded", make, {}, nullptr, list);
    delete list;
    EXPECT_FALSE(guarded && guarded->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guarded);

    // The pop-ups are children of their owner, so they are destroyed together with it and need no
    // posted event.
    delete owner;
    EXPECT_FALSE(second);
    EXPECT_FALSE(other);
    // A new owner at the same place starts afresh.
    QWidget again;
    // The guarded window was the fourth. The fifth shows that no entry of the deleted owner is
    // taken for one of the new owner, even if both had the same address.
    EXPECT_EQ(made, 4);
    QPointer<QWidget> fresh = open_modeless(&again, "find", make);
    EXPECT_EQ(made, 5);
    delete fresh;
}

// A click through the window system, which holds back input from windows a modal window blocks.
void click(QPushButton* b) {
    QWidget* top = b->window();
    // The event goes to the native window, so the middle of the button is converted to that
    // window's coordinates.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, b->mapTo(top, b->rect().center()));
}

TEST(Modeless, UsableBesideAnOpenModalWindow) {
    test_env env;
    QWidget main;
    main.show();
    QPointer<finder> beside = static_cast<finder*>(open_modeless(&main, "find", [] { return new finder; }));
    ASSERT_TRUE(beside);
    QWidget plain;
    plain.show();
    // This window is opened in the ordinary way and serves as the counter-check: without it, the
    // test would also pass if the modal window blocked nothing.
    auto* plain_button = new QPushButton(&plain);
    int plain_clicks = 0;
    QObject::connect(plain_button, &QPushButton::clicked, [&] { ++plain_clicks; });
    plain_button->show();

    dialog task;
    QPointer<finder> translate;
    set_modal_hook([&](QWidget* w) {
        // Opened from the modal window itself, and one that was open before it.
        translate = static_cast<finder*>(open_modeless(w, "translate", [] { return new finder; }));
        click(translate->button);
        click(beside->button);
        // Any other window stays blocked.
        click(plain_button);
        close_with_return(w, "T");
    });
    EXPECT_EQ(open_with_parm(&task, "p"), "T");
    set_modal_hook({});
    // An empty pointer here would mean that the pop-up did not outlast the modal window that owned
    // it.
    ASSERT_TRUE(translate);
    EXPECT_EQ(translate->clicks, 1);
    EXPECT_EQ(beside->clicks, 1);
    EXPECT_EQ(plain_clicks, 0);
    // With no modal window left, the pop-up is its owner's again.
    click(beside->button);
    EXPECT_EQ(beside->clicks, 2);
}

}  // namespace

#include "modal_test.moc"
