/*
 * Connects the link controls to their actions and, once at construction, marks those that have no
 * setting behind them. A click navigates the embedded browser, hands an address to the default
 * browser, starts a program or opens a window. Settings are read again at each click, so the
 * actions test for an empty value themselves and don't rely on how the control was shown at start.
 * The one state kept between clicks is the text of shl_1, which tells where its next click leads.
 */
#include "pages/frame/bc_n_about.h"

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/bc_o_shl.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/deployment_setting.h"
#include "mainwindow/shell/tabpage_about.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "pages/frame/page_clicks.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/settings.h"
#include "platform/shell/internet_service.h"
#include "platform/shell/run_program.h"
#include "platform/shell/web_view.h"
#include "windows/broadcasting/bc_w_translate.h"
#include "windows/frame/w_cc.h"
#include "windows/frame/w_openweb.h"

namespace {

QString address(const char* key) {
    return settings::get(QString::fromLatin1(key));
}

// Compares the characters, not the pointers, since equal literals needn't share an address. Every
// other key gets an empty string, which leaves its button without an address.
QString ls_httpxz_fallback(const char* key) {
    return QLatin1String(key) == QLatin1String("OfficialSiteAddress") ? ls_httpxz : QString();
}

// The address a browser button opens: its setting, the official site falling back to the engine-download
// page.
QString browser_address(const char* key) {
    // A setting of blanks alone counts as unset: for ShopAddress that gives an empty result, for
    // OfficialSiteAddress it gives ls_httpxz. A usable value is returned as it stands, untrimmed.
    const QString set = address(key);
    return set.trimmed().isEmpty() ? ls_httpxz_fallback(key) : set;
}

}  // namespace

bc_n_about::bc_n_about(bc_w_main& main) : w(main) {
    tabpage_about* about = w.tab_b->tabpage_about;
    tabpage_sys* sys = w.tab_b->tabpage_sys;
    on_clicked(w.shl_1, this, &bc_n_about::shl_1_clicked);
    on_clicked(w.shl_translate, this, &bc_n_about::shl_translate_clicked);
    on_clicked(w.p_4, this, &bc_n_about::p_4_clicked);
    on_clicked(w.p_1, this, &bc_n_about::p_1_clicked);
    on_clicked(about->p_7, this, &bc_n_about::p_7_clicked);
    on_clicked(about->p_6, this, &bc_n_about::p_6_clicked);
    on_clicked(about->p_9, this, &bc_n_about::p_9_clicked);
    // Addresses for the default browser; the four differ only in the address. The official site is the
    // engine-download page unless the deployment names another.
    const auto browse = [](const char* key) {
        // The inner lambda keeps only the key pointer, which stays valid because the keys are
        // string literals, and looks the address up when clicked.
        return [key] {
            if (const QString url = browser_address(key); !url.trimmed().isEmpty())
                hyperlinktourl(url);
        };
    };
    // The button is also the context object, so the connection ends with the button; the action
    // needs nothing from this object.
    for (const auto& [button, key] :
         {std::pair{sys->cb_9, "MusicDownloadAddress"}, std::pair{sys->cb_7, "ShopAddress"},
          std::pair{sys->cb_6, "OfficialSiteAddress"}})
        QObject::connect(button, &QAbstractButton::clicked, button, browse(key));
    // A label with its own clicked signal, not a QAbstractButton, so it can't join the loop above.
    QObject::connect(about->p_3, &bc_o_label::clicked, about->p_3, browse("MessagingContactAddress"));
    on_clicked(sys->cb_update, this, &bc_n_about::cb_update_clicked);

    // A link whose address or program the deployment doesn't give is shown unusable, saying what to set.
    offer_setting(w.shl_1, gs_http, QStringLiteral("ProductWebAddress"));
    // The pair type is spelled out because the controls are of different classes and the list
    // needs one element type. These go through browser_address, so the official-site button counts
    // as set when only its fallback exists.
    for (const auto& [control, key] :
         {std::pair<QWidget*, const char*>{sys->cb_9, "MusicDownloadAddress"}, {sys->cb_7, "ShopAddress"},
          {sys->cb_6, "OfficialSiteAddress"}, {about->p_3, "MessagingContactAddress"}})
        offer_setting(control, browser_address(key), QString::fromLatin1(key));
    // These have no fallback, so the bare setting decides.
    for (const auto& [control, key] :
         {std::pair<QWidget*, const char*>{about->p_7, "TranslationSiteAddress1"},
          {about->p_6, "TranslationSiteAddress2"}, {about->p_9, "RemoteAssistanceTool"}})
        offer_setting(control, address(key), QString::fromLatin1(key));
}

// The link's text is the switch: showing `online`, it loads gs_http and changes to the way back;
// showing anything else, it loads the local page and returns to `online`. With a blank gs_http it
// returns before page, text or selected tab changes.
void bc_n_about::shl_1_clicked() {
    web_view* web = w.tab_b->tabpage_about->ole_web;
    if (w.shl_1->text() == online) {
        if (gs_http.trimmed().isEmpty())
            return;
        web->navigate(gs_http);
        w.shl_1->setText(QStringLiteral("返回本地"));
    } else {
        web->navigate(runtime_paths::join_path(gs_syspath, QStringLiteral("Broadcast.html")));
        w.shl_1->setText(online);
    }
    w.tab_b->SelectTab(6);
}

// The cast gives null when there is no window or it is of another class, so callers must test the
// result before using it.
w_openweb* bc_n_about::open_web() {
    return qobject_cast<w_openweb*>(
        open_modeless(&w, QStringLiteral("w_openweb"), [] { return new w_openweb; }));
}

// The choice of page is left to the window's own click handler, so the call works alike on a
// window just made and on one already open.
void bc_n_about::p_4_clicked() {
    if (w_openweb* web = open_web())
        web->p_2_clicked();
}

void bc_n_about::p_1_clicked() {
    if (w_openweb* web = open_web())
        web->p_1_clicked();
}

void bc_n_about::p_7_clicked() {
    show_site(address("TranslationSiteAddress1"));
}

void bc_n_about::p_6_clicked() {
    show_site(address("TranslationSiteAddress2"));
}

void bc_n_about::show_site(const QString& url) {
    // Without an address the page shown stays.
    if (!url.trimmed().isEmpty())
        w.tab_b->tabpage_about->ole_web->navigate(url);
}

// The setting is a file name below the Tools folder of gs_syspath: "help.exe" becomes
// Tools/help.exe there. A blank setting starts nothing, as the path would otherwise name the
// folder itself.
void bc_n_about::p_9_clicked() {
    const QString tool = address("RemoteAssistanceTool");
    if (!tool.trimmed().isEmpty())
        run_program(runtime_paths::join_path(gs_syspath, QStringLiteral("Tools/") + tool), {});
}

void bc_n_about::shl_translate_clicked() {
    bc_w_translate::open(&w);
}

void bc_n_about::cb_update_clicked() {
    open_modeless(&w, QStringLiteral("w_cc"), [] { return new w_cc; });
}
