/*
 * Tells the user that speech engines have to be downloaded and leads to the download page. The
 * constructor lays out the hints with default wording; on_open then replaces names and addresses
 * where oem_text supplies them. The button's click works out the address again, opens it and
 * closes the window.
 */
#include "mainwindow/shell/bc_w_downengine.h"

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_gb.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/deployment_setting.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/layout_units.h"
#include "platform/shell/internet_service.h"

TOLVANE_WINDOW(bc_w_downengine)

using namespace page_controls;

namespace {

// The tail of hint 4, shared by the default wording in the constructor and the one with a
// configured address in on_open.
const QString engines = QStringLiteral(
    "下载到“中文女声”、“中文男声”    "
    "、“英文女声”、“英文男声”、“粤语女声”等播音引擎，请根据您的需要选择下载。");

// Returns the control it was given, so that creating, styling and assigning fit in one expression.
template <typename T>
T* hint(T* control, int points, long colour) {
    control->setFont(pb_font(QStringLiteral("微软雅黑"), points));
    set_text_color(control, colour);
    return control;
}

pqx_o_st* hint_text(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    auto* st = hint(new pqx_o_st(parent), 11, 16711680);
    st->setWordWrap(true);
    st->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    st->setText(text);
    place(st, x, y, width, height);
    return st;
}

}  // namespace

bc_w_downengine::bc_w_downengine(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("播音引擎下载提示"));
    set_frame(true, true, false, false, false);
    set_size(2839, 1500);
    // The window deletes itself when closed, so it has to be created with new, as bc_w_main does.
    // Turning off WA_QuitOnClose keeps its closing from ending the program while the main window
    // is hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);

    // The group box is created before the hints because later siblings stack above earlier ones;
    // the other way round it would lie over them.
    gb_1 = hint(new pqx_o_gb(this), 12, 255);
    gb_1->setTitle(QStringLiteral("重要提示，请您仔细阅读"));
    place(gb_1, 23, 12, 2784, 1148);
    st_5 = hint_text(this, QStringLiteral("4、您可以在Vexlo软件官方网站：") + gs_http + engines, 50, 812,
                     2725, 256);
    st_4 = hint_text(
        this,
        QStringLiteral("3、例如：您想让播音专家采用“中文柔和女声”来播放您输入的播音内容，请去下载并    "
                       "安装“中文女声”播音引擎。"),
        50, 584, 2725, 152);
    st_3 = hint_text(
        this, QStringLiteral("2、您只有到Vexlo软件官方网站下载并安装相应播音引擎后才能实现这些播音功能；"),
        50, 384, 2725, 80);
    st_2 = hint_text(
        this,
        QStringLiteral("1、可能由于下载服务器的空间容量限制，导致您的播音专家还没有安装任何播音引擎，"
                       "此时您还不能播放您自己输入的播音内容；"),
        50, 136, 2725, 156);
    cb_down = new pqx_o_cb(this);
    cb_down->setFont(pb_font(QStringLiteral("微软雅黑"), 15));
    cb_down->setText(QStringLiteral("立即去下载Vexlo播音专家播音引擎"));
    cb_down->setCursor(Qt::PointingHandCursor);
    place(cb_down, 23, 1176, 2784, 216);
    connect(cb_down, &QPushButton::clicked, this, &bc_w_downengine::cb_down_clicked);
}

void bc_w_downengine::on_open() {
    pqx_w_master::on_open();
    // A configured name also replaces the global gs_sysname, so it applies beyond this window.
    // This has to happen before the hints below are rebuilt, as they insert gs_sysname.
    is_appname = oem_text(QStringLiteral("软件名"));
    if (!is_appname.isEmpty()) {
        gs_sysname = is_appname;
        cb_down->setText(QStringLiteral("立即到") + gs_sysname +
                         QStringLiteral("官方网站下载您需要的播音引擎安装包"));
    }
    is_http = oem_text(QStringLiteral("网址"));
    // The hints are reworded only when an address is configured; a configured name alone changes
    // just the button.
    if (!is_http.isEmpty()) {
        st_2->setText(QStringLiteral("1、可能由于下载服务器的空间容量限制，导致您的") + gs_sysname +
                      QStringLiteral("还没有安装任何播音引擎，此时您还不能播放您自己输入的播音内容；"));
        st_3->setText(QStringLiteral("2、您只有到官方网站下载并安装相应播音引擎后才能实现这些播音功能；"));
        st_4->setText(
            QStringLiteral("3、例如：您想让") + gs_sysname +
            QStringLiteral(
                "采用“中文柔和女声”来播放您输入的播音内容，请去下载并    安装“中文女声”播音引擎。"));
        st_5->setText(QStringLiteral("4、您可以在官方网站：") + is_http + engines);
    }
    // Without a download page the button would only close the window.
    offer_setting(cb_down, is_http.isEmpty() ? ls_httpxz : is_http, QStringLiteral("EngineDownloadAddress"));
}

void bc_w_downengine::cb_down_clicked() {
    // The address is worked out afresh, with the same fallback to ls_httpxz as in on_open.
    const QString configured = oem_text(QStringLiteral("网址"));
    is_http = configured.isEmpty() ? ls_httpxz : configured;
    // With a blank address the window stays open and no browser is started.
    if (is_http.trimmed().isEmpty())
        return;
    hyperlinktourl(is_http);
    close();
}
