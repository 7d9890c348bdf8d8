/*
 * Shows web pages in a fixed-size frameless dialog and builds the two share links it can lead to.
 * on_open starts the browser on gs_http; a click on a share picture then replaces that page with
 * an address that with_query puts together from settings and the share text. The addresses are
 * built at the click, not when the window opens.
 */
#include "windows/frame/w_openweb.h"

#include <QPushButton>
#include <QUrlQuery>

#include "app/globals.h"
#include "foundation/pqx_w_master.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/settings.h"
#include "platform/shell/web_view.h"

TOLVANE_WINDOW(w_openweb)

namespace {

// The key is plain ASCII, but a fallback may hold Chinese text, as in share_text, so it is decoded
// as UTF-8; Latin-1 would garble it.
QString setting(const char* key, const char* fallback) {
    return settings::get(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

QString share_text() {
    return setting("ShareText", "Vexlo播音专家：学校打铃、定时广播、背景音乐，一台电脑全部搞定！");
}

QUrl with_query(const QString& address, const std::vector<std::pair<QString, QString>>& values) {
    QUrl url(address);
    // Starts from the query the address already has, so the c=share&a=index of the Tencent address
    // stays in front of the added items. Each value is percent-encoded first: an & in a title
    // becomes %26 and can't end the item early.
    QUrlQuery query(url);
    for (const auto& [key, value] : values)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url;
}

bc_o_picture* share_picture(QWidget* parent, const QString& file, int x, const QString& tip) {
    auto* p = new bc_o_picture(parent);
    p->setScaledContents(false);
    p->set_picturename(file);
    p->setGeometry(pbrect(x, 2104, 73, 64));
    p->setCursor(Qt::PointingHandCursor);
    p->setToolTip(tip);
    return p;
}

}  // namespace

w_openweb::w_openweb(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(pbx(3168), pby(2212));
    // Closing deletes the window, so it has to be created with new, and no pointer to it may be
    // used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    p_2 = share_picture(this, QStringLiteral("res\\sina.gif"), 384, QString());
    cb_1 = new QPushButton(QStringLiteral("退出"), this);
    cb_1->setFont(pb_font(QStringLiteral("Arial")));
    cb_1->setGeometry(pbrect(2779, 2092, 338, 88));
    p_1 = share_picture(this, QStringLiteral("res\\QQweibo.gif"), 279, QStringLiteral("腾讯微博分享"));
    ole_1 = new web_view(this);
    ole_1->setGeometry(pbrect(0, 0, 3163, 2072));
    setTabOrder(ole_1, cb_1);
    connect(p_2, &bc_o_label::clicked, this, [this] { p_2_clicked(); });
    connect(p_1, &bc_o_label::clicked, this, [this] { p_1_clicked(); });
    connect(cb_1, &QPushButton::clicked, this, [this] { close(); });
}

void w_openweb::on_open() {
    center_on_screen(this);
    // Without the vendor's address the browser stays empty until a share picture gives it a page.
    if (!gs_http.trimmed().isEmpty())
        ole_1->navigate(gs_http);
}

QUrl w_openweb::sina_share() {
    return with_query(setting("SinaShareAddress", "http://service.weibo.com/share/share.php"),
                      {{QStringLiteral("title"), share_text()},
                       {QStringLiteral("source"), setting("SinaShareSource", "Vexlo")}});
}

QUrl w_openweb::tencent_share() {
    return with_query(setting("TencentShareAddress", "http://share.v.t.qq.com/index.php?c=share&a=index"),
                      {{QStringLiteral("title"), share_text()},
                       {QStringLiteral("url"), setting("ProgramDownloadAddress", "")},
                       {QStringLiteral("appkey"), setting("TencentShareAppKey", "")},
                       {QStringLiteral("site"), gs_http},
                       {QStringLiteral("pic"), setting("SharePictureAddress", "")}});
}

void w_openweb::p_2_clicked() {
    // FullyEncoded keeps the escapes made by with_query; the default form of toString decodes part
    // of them.
    ole_1->navigate(sina_share().toString(QUrl::FullyEncoded));
}

void w_openweb::p_1_clicked() {
    ole_1->navigate(tencent_share().toString(QUrl::FullyEncoded));
}
