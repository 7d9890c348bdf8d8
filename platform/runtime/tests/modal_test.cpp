#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QWidget>

#include "platform/runtime/modal.h"
#include "platform/testkit/test_env.h"

namespace {

class dialog : public QWidget {
    Q_OBJECT
  public:
    QString opened_with;
    bool close_in_open = false;
    bool refuse_close = false;
    Q_INVOKABLE void on_open() {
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
        EXPECT_FALSE(close_with_return(w, "T"));
        EXPECT_TRUE(w->isVisible());
        d.refuse_close = false;
        EXPECT_TRUE(close_with_return(w, "second"));
    });
    EXPECT_EQ(open_with_parm(&d, "p"), "second");
    EXPECT_EQ(rounds, 1);

    dialog early;
    early.close_in_open = true;
    set_modal_hook([&](QWidget*) { ADD_FAILURE() << "a window that closed while opening was shown"; });
    EXPECT_EQ(open_with_parm(&early, "p"), "early");
}

}  // namespace

#include "modal_test.moc"
