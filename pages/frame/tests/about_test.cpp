/*
 * Drives the links, pictures and buttons that lead out of the program, and checks where each one
 * arrives. The fixture writes the addresses, builds bc_n_frame on *w so that it wires the
 * controls, and puts a recorder in place of the program starter. A test then changes a setting,
 * emits or performs a click, and reads the result from the about page's web view, from
 * browser_urls, from started or from the windows now visible. The settings have to be in place
 * before bc_n_frame is built, because whether a control is enabled is decided then, while the
 * address itself is read at the click.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrlQuery>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/bc_o_shl.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_about.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "pages/frame/bc_n_about.h"
#include "pages/frame/bc_n_frame.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/settings.h"
#include "platform/shell/run_program.h"
#include "platform/shell/web_view.h"
#include "windows/broadcasting/bc_w_translate.h"
#include "windows/frame/tests/frame_fixture.h"
#include "windows/frame/w_cc.h"
#include "windows/frame/w_openweb.h"

namespace {

// Holds bc_n_frame and the list of programs it asked to start. The deployed flag must reach the
// constructor, since setting the addresses afterwards would come too late for the enabled state of
// the controls.
class about_test : public frame_fixture {
  protected:
    // A deployment that gives every address and the tool, or a fresh installation that gives none; the
    // pages read which ones are given as they start.
    explicit about_test(bool deployed = true) {
        if (deployed) {
            gs_http = QStringLiteral("http://www.vexlo.example/");
            for (const char* key : {"MusicDownloadAddress", "ShopAddress", "OfficialSiteAddress",
                                    "MessagingContactAddress", "TranslationSiteAddress1", "TranslationSiteAddress2"})
                settings::set(QString::fromLatin1(key), QStringLiteral("http://%1.example/").arg(key));
            settings::set(QStringLiteral("RemoteAssistanceTool"), QStringLiteral("help.sh"));
        } else {
            // These two addresses are globals rather than settings and outlast a single test, so
            // they are emptied here whatever an earlier test put in them.
            gs_http.clear();
            ls_httpxz.clear();
        }
        pages = std::make_unique<bc_n_frame>(*w);
        // Returning true reports a successful start without running anything. Program and
        // arguments are joined with a bar, so a start without arguments is recorded as the path
        // followed by a bare bar.
        set_run_program_responder([this](const QString& program, const QStringList& arguments) {
            started << program + QLatin1Char('|') + arguments.join(QLatin1Char(' '));
            return true;
        });
    }
    ~about_test() override {
        // The responder captures this fixture, so it is taken out before the fixture's members go.
        // The pages go next, because they were built on *w, which belongs to the base fixture and
        // is destroyed after this body.
        set_run_program_responder({});
        pages.reset();
    }
    template <typename T>
    QList<T*> open_windows() {
        // Hidden windows are left out, so one that has closed but still awaits its deletion does
        // not count as open.
        QList<T*> out;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<T*>(t); x && x->isVisible())
                out << x;
        return out;
    }
    QUrl about_page() const { return w->tab_b->tabpage_about->ole_web->url(); }

    // The controls whose address or program is a deployment setting, with its key.
    std::vector<std::pair<QWidget*, const char*>> set_by_deployment() const {
        // The first key is the name that the tooltip must give for shl_1, although the fixture
        // supplies that address through gs_http and not through the setting.
        tabpage_about* about = w->tab_b->tabpage_about;
        tabpage_sys* sys = w->tab_b->tabpage_sys;
        return {{w->shl_1, "ProductWebAddress"},          {sys->cb_9, "MusicDownloadAddress"},
                {sys->cb_7, "ShopAddress"},               {sys->cb_6, "OfficialSiteAddress"},
                {about->p_3, "MessagingContactAddress"},  {about->p_7, "TranslationSiteAddress1"},
                {about->p_6, "TranslationSiteAddress2"},  {about->p_9, "RemoteAssistanceTool"}};
    }

    std::unique_ptr<bc_n_frame> pages;
    QStringList started;
};

class fresh_about_test : public about_test {
  protected:
    // The base constructor does all the work, so false has to be passed to it; by the time this
    // body runs the pages already exist.
    fresh_about_test() : about_test(false) {}
};

TEST_F(about_test, TheOnlineLinkTogglesBetweenVendorAndLocalPageAndShowsTheAboutPage) {
    // Page 5 is chosen first so that arriving on page 6 below can only come from the click.
    w->tab_b->SelectTab(5);
    emit w->shl_1->clicked();
    EXPECT_EQ(about_page(), QUrl(gs_http));
    EXPECT_EQ(w->shl_1->text(), "返回本地");
    EXPECT_EQ(w->tab_b->selectedtab(), 6);

    settings::set(QStringLiteral("TranslationSiteAddress1"), QStringLiteral("http://fanyi.example/"));
    emit w->tab_b->tabpage_about->p_7->clicked();
    EXPECT_EQ(about_page(), QUrl(QStringLiteral("http://fanyi.example/")));
    // A translation site counts as being away from the local page too, so the link keeps offering
    // the way back and its next click loads Broadcast.html instead of gs_http.
    EXPECT_EQ(w->shl_1->text(), "返回本地");

    w->tab_b->SelectTab(5);
    emit w->shl_1->clicked();
    EXPECT_EQ(about_page(), QUrl::fromLocalFile(env.data_folder() + QStringLiteral("/Broadcast.html")));
    EXPECT_EQ(w->shl_1->text(), "Vexlo在线");
    EXPECT_EQ(w->tab_b->selectedtab(), 6);
}

TEST_F(about_test, TheSharePicturesUseOneWebWindowAndEncodeTheirValues) {
    // Unencoded, the & would end the title value, the # would begin the fragment and the % would
    // start an escape, so the text returns whole only if the value was percent-encoded.
    const QString text = QStringLiteral("打铃&广播 #1 100%?");
    settings::set(QStringLiteral("ShareText"), text);
    // The second click must reuse the window of the first, and source must still occur once in the
    // address rather than being added again.
    emit w->p_4->clicked();
    emit w->p_4->clicked();
    ASSERT_EQ(open_windows<w_openweb>().size(), 1);
    w_openweb* web = open_windows<w_openweb>().front();
    QUrl shown = web->ole_1->url();
    EXPECT_EQ(shown.host(), "service.weibo.com");
    EXPECT_EQ(QUrlQuery(shown).queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), text);
    EXPECT_EQ(QUrlQuery(shown).allQueryItemValues(QStringLiteral("source")).size(), 1);

    // A different picture leads to the same window, so the pointer taken above stays valid and
    // only its address has changed.
    emit w->p_1->clicked();
    EXPECT_EQ(open_windows<w_openweb>().size(), 1);
    shown = web->ole_1->url();
    const QUrlQuery q(shown);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), text);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("site"), QUrl::FullyDecoded), gs_http);
    // The keys are collected in query order, and only the last five are compared, so parameters in
    // front of title may vary.
    QStringList keys;
    for (const auto& [k, v] : q.queryItems())
        keys << k;
    EXPECT_EQ(keys.mid(keys.size() - 5), QStringList({"title", "url", "appkey", "site", "pic"}));

    web->cb_1->click();
    // deleteLater is not carried out by a plain return from the click, so the pending deletions
    // are delivered by hand. The web pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open_windows<w_openweb>().isEmpty());
}

TEST_F(about_test, TheContactCardOpensOnceTurnsOverAndClosesAndKeepsTheSizeOfItsFront) {
    // Two clicks on the button may leave only one card open, which the next check requires before
    // front() is taken.
    w->tab_b->tabpage_sys->cb_update->click();
    w->tab_b->tabpage_sys->cb_update->click();
    ASSERT_EQ(open_windows<w_cc>().size(), 1);
    w_cc* card = open_windows<w_cc>().front();
    EXPECT_EQ(card->size(), QSize(594, 358));
    EXPECT_TRUE(card->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The first click on the picture turns the card to its back and the second one closes it. The
    // size is compared again in between, because the back must not resize the card.
    emit card->p_cc->clicked();
    EXPECT_EQ(card->p_cc->picturename(), w_cc::back);
    EXPECT_EQ(card->size(), QSize(594, 358));
    emit card->p_cc->clicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open_windows<w_cc>().isEmpty());
}

TEST_F(about_test, TheCardTakesTheSizeOfItsFrontPicture) {
    // Saving a pixmap does not create folders, so res has to exist first.
    QDir(env.data_folder()).mkpath(QStringLiteral("res"));
    QPixmap front(594, 358);
    front.fill(Qt::white);
    // The suffix selects the JPEG writer. A failed save ends the test here, since the size below
    // is meant to come from this file.
    ASSERT_TRUE(front.save(env.data_folder() + QStringLiteral("/res/关注我们_正面.jpg")));
    w->tab_b->tabpage_sys->cb_update->click();
    ASSERT_EQ(open_windows<w_cc>().size(), 1);
    EXPECT_EQ(open_windows<w_cc>().front()->size(), QSize(594, 358));
}

TEST_F(about_test, AddressesGoToTheDefaultBrowser) {
    // With OfficialSiteAddress emptied, cb_6 falls back to this address, which is why it stands
    // third in the expected list.
    ls_httpxz = QStringLiteral("http://engine.example/down");
    settings::set(QStringLiteral("OfficialSiteAddress"), QString());
    settings::set(QStringLiteral("MusicDownloadAddress"), QStringLiteral("http://music.example/"));
    settings::set(QStringLiteral("ShopAddress"), QStringLiteral("http://shop.example/"));
    settings::set(QStringLiteral("MessagingContactAddress"), QStringLiteral("http://im.example/chat"));
    // click() does nothing on a disabled button. The buttons work here because their enabled state
    // was settled when the pages started, even for cb_6, whose setting has been emptied since.
    w->tab_b->tabpage_sys->cb_9->click();
    w->tab_b->tabpage_sys->cb_7->click();
    w->tab_b->tabpage_sys->cb_6->click();
    emit w->tab_b->tabpage_about->p_3->clicked();
    EXPECT_EQ(browser_urls,
              QList<QUrl>({QUrl("http://music.example/"), QUrl("http://shop.example/"),
                           QUrl("http://engine.example/down"), QUrl("http://im.example/chat")}));
}

TEST_F(about_test, RemoteAssistanceStartsTheToolByItsPathWithoutAShell) {
    // An empty tool name starts nothing at all, rather than the Tools folder itself.
    settings::set(QStringLiteral("RemoteAssistanceTool"), QString());
    emit w->tab_b->tabpage_about->p_9->clicked();
    EXPECT_TRUE(started.isEmpty());
    // The space shows that the name is not split: the whole of it stays in the program path and
    // nothing follows the bar, where a command line would have yielded "me.sh" as an argument.
    settings::set(QStringLiteral("RemoteAssistanceTool"), QStringLiteral("help me.sh"));
    emit w->tab_b->tabpage_about->p_9->clicked();
    EXPECT_EQ(started, QStringList({env.data_folder() + QStringLiteral("/Tools/help me.sh|")}));
}

TEST_F(about_test, ControlsWithTheirSettingAreOffered) {
    for (const auto& [control, key] : set_by_deployment()) {
        EXPECT_TRUE(control->isEnabled()) << key;
        EXPECT_TRUE(control->toolTip().isEmpty()) << key;
    }
    EXPECT_EQ(w->tab_b->tabpage_about->p_7->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(fresh_about_test, ControlsWithoutTheirSettingAreGreyedNameItAndLeadNowhere) {
    for (const auto& [control, key] : set_by_deployment()) {
        EXPECT_FALSE(control->isEnabled()) << key;
        EXPECT_EQ(control->cursor().shape(), Qt::ArrowCursor) << key;
        EXPECT_TRUE(control->toolTip().contains(QString::fromLatin1(key))) << key;
        EXPECT_TRUE(control->toolTip().contains(QStringLiteral("tolvane.ini"))) << key;
    }
    // Being disabled is not enough for a label to look greyed, so its disabled text colour must
    // differ from the active one.
    EXPECT_NE(w->shl_1->palette().color(QPalette::Disabled, QPalette::WindowText),
              w->shl_1->palette().color(QPalette::Active, QPalette::WindowText));

    // Reached all the same, none of them leaves the page shown, or reaches the browser or a program.
    tabpage_about* about = w->tab_b->tabpage_about;
    tabpage_sys* sys = w->tab_b->tabpage_sys;
    // The address is noted before the clicks, so the check afterwards does not depend on which
    // page the program starts with.
    const QUrl home = about_page();
    emit w->shl_1->clicked();
    emit about->p_7->clicked();
    emit about->p_6->clicked();
    emit about->p_3->clicked();
    emit about->p_9->clicked();
    // The signal is emitted directly because click() would be swallowed by a disabled button, and
    // the handlers' own guard against an empty address would go untested.
    for (QPushButton* b : {sys->cb_9, sys->cb_7, sys->cb_6})
        emit b->clicked();
    EXPECT_EQ(about_page(), home);
    // An attempt to load an empty address could leave the url as it was and show only an error
    // text, so the text is checked as well.
    EXPECT_FALSE(about->ole_web->viewer()->toPlainText().startsWith(QStringLiteral("无法打开网页")));
    EXPECT_EQ(w->shl_1->text(), bc_n_about::online);
    EXPECT_TRUE(browser_urls.isEmpty());
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(about_test, TheTranslationLinkOpensOneTranslationWindow) {
    // The second click must find the window that the first one opened.
    emit w->shl_translate->clicked();
    emit w->shl_translate->clicked();
    EXPECT_EQ(open_windows<bc_w_translate>().size(), 1);
}

}  // namespace
