/*
 * Checks the life of the translation window opened from a draft's record window: a second click
 * must not add another, it stays when the record window closes, and its parent is the main window.
 * The window is looked up among the application's top-level widgets, both during the steps and
 * afterwards.
 */
#include "windows/broadcasting/bc_w_translate.h"
#include "broadcasting_fixture.h"
#include "foundation/pqx_o_cb.h"
#include "platform/shell/web_view.h"
#include "windows/broadcasting/bc_w_view_draft.h"

#include <QLabel>

namespace {

class translate_test : public broadcasting_test {
  protected:
    static QList<bc_w_translate*> open_ones() {
        QList<bc_w_translate*> found;
        // Hidden windows are left out, so the count shows what the user has on the screen.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<bc_w_translate*>(w); t && t->isVisible())
                found << t;
        return found;
    }
};

TEST_F(translate_test, OneTranslationWindowOutlivesTheRecordWindowThatOpenedIt) {
    bc_w_main& m = make_main();
    bc_w_view_draft w;
    open<bc_w_view_draft>(w, QStringLiteral("#1E#24#3"), [&](bc_w_view_draft& w) {
        w.cb_translate->click();
        w.cb_translate->click();
        EXPECT_EQ(open_ones().size(), 1);
        w.close();
    });
    const QList<bc_w_translate*> windows = open_ones();
    ASSERT_EQ(windows.size(), 1);
    bc_w_translate* t = windows.front();
    EXPECT_EQ(t->windowTitle(), "Vexlo翻译");
    EXPECT_TRUE(t->ole_ie->url().toLocalFile().endsWith("/Translate/Index.html"))
        << t->ole_ie->url().toString().toStdString();
    // Title and page both span the window's width, and the page runs from its own top to the
    // bottom edge.
    EXPECT_EQ(t->st_1->geometry(), QRect(0, t->st_1->y(), t->width(), t->st_1->height()));
    EXPECT_EQ(t->ole_ie->geometry(), QRect(0, t->ole_ie->y(), t->width(), t->height() - t->ole_ie->y()));
    EXPECT_EQ(t->parentWidget(), &m);
    m.close();
}

}  // namespace
