/*
 * Checks the window that sends the user to a download page for speech engines. Each test sets the
 * globals and, if needed, an oem.ini, then opens the window and compares its texts, the state of
 * its button and the addresses handed to the browser. The file has to be written before the window
 * opens, because the branding shows in the texts as soon as it is open.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_gb.h"
#include "foundation/pqx_o_st.h"
#include "mainwindow/shell/bc_w_downengine.h"
#include "mainwindow/shell/tests/shell_fixture.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"

namespace {

class downengine_test : public shell_fixture {
  protected:
    // The three globals get known values before each test, so a test changes only what it is
    // about.
    downengine_test() {
        gs_http = QStringLiteral("www.product.example");
        ls_httpxz = QStringLiteral("http://download.example/engines");
        gs_sysname = QStringLiteral("启动时的名称");
    }
    // Opening with WriteOnly truncates the file, so a second call replaces the earlier keys
    // instead of adding to them. A failed ASSERT leaves only this helper, not the calling test.
    void oem(const QByteArray& lines) {
        QFile f(runtime_paths::join_path(env.data_folder(), QStringLiteral("oem.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[oem]\n" + lines);
    }
    bc_w_downengine* open() {
        auto* w = new bc_w_downengine();
        open_popup(w);
        return w;
    }
};

// The caption expected whenever the name key is missing, with or without an address key.
const QString designed_button = QStringLiteral("立即去下载Vexlo播音专家播音引擎");

}  // namespace

TEST_F(downengine_test, without_branding_the_designed_texts_show_and_the_button_opens_the_download_page) {
    QPointer<bc_w_downengine> w = open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("播音引擎下载提示"));
    EXPECT_EQ(w->gb_1->title(), QStringLiteral("重要提示，请您仔细阅读"));
    EXPECT_EQ(w->cb_down->text(), designed_button);
    EXPECT_TRUE(
        w->st_2->text().startsWith(QStringLiteral("1、可能由于下载服务器的空间容量限制，导致您的播音专家")));
    EXPECT_TRUE(w->st_5->text().startsWith(
        QStringLiteral("4、您可以在Vexlo软件官方网站：www.product.example下载到")));
    // One click both opens the address and hides the window. The pointer is read again afterwards,
    // so the window object has to outlive the click.
    w->cb_down->click();
    EXPECT_EQ(browser_urls, QList<QUrl>{QUrl(ls_httpxz)});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(downengine_test, both_keys_name_the_deployment_and_its_address) {
    oem("软件名=某某广播\n网址=www.oem.example\n");
    QPointer<bc_w_downengine> w = open();
    // Opening the window overwrites the global name with the one from the file, and the texts
    // below use it.
    EXPECT_EQ(gs_sysname, QStringLiteral("某某广播"));
    EXPECT_EQ(w->cb_down->text(), QStringLiteral("立即到某某广播官方网站下载您需要的播音引擎安装包"));
    EXPECT_TRUE(w->st_2->text().contains(QStringLiteral("导致您的某某广播还没有安装")));
    EXPECT_EQ(w->st_3->text(),
              QStringLiteral("2、您只有到官方网站下载并安装相应播音引擎后才能实现这些播音功能；"));
    EXPECT_TRUE(w->st_4->text().startsWith(QStringLiteral("3、例如：您想让某某广播采用")));
    EXPECT_TRUE(w->st_5->text().startsWith(QStringLiteral("4、您可以在官方网站：www.oem.example下载到")));
    w->cb_down->click();
    EXPECT_EQ(browser_urls.size(), 1);
    EXPECT_EQ(browser_urls.first().host(), QStringLiteral("www.oem.example"));
}

// The name key alone changes the button's caption and leaves the text in st_2 as designed. The
// address key alone does the reverse: it switches st_2 to the wording with gs_sysname and
// redirects the click, while the caption stays.
TEST_F(downengine_test, each_key_acts_on_its_own) {
    oem("软件名=某某广播\n");
    QPointer<bc_w_downengine> named = open();
    EXPECT_EQ(named->cb_down->text(), QStringLiteral("立即到某某广播官方网站下载您需要的播音引擎安装包"));
    EXPECT_TRUE(named->st_2->text().contains(QStringLiteral("您的播音专家")));
    named->close();

    // The first window has replaced the global name, so it is set back before the address key is
    // tried alone.
    gs_sysname = QStringLiteral("启动时的名称");
    oem("网址=www.oem.example\n");
    QPointer<bc_w_downengine> addressed = open();
    EXPECT_EQ(addressed->cb_down->text(), designed_button);
    EXPECT_TRUE(addressed->st_2->text().contains(QStringLiteral("您的启动时的名称还没有")));
    addressed->cb_down->click();
    EXPECT_EQ(browser_urls.first().host(), QStringLiteral("www.oem.example"));
}

TEST_F(downengine_test, without_a_download_page_the_button_is_greyed_and_names_the_setting) {
    ls_httpxz.clear();
    QPointer<bc_w_downengine> w = open();
    EXPECT_FALSE(w->cb_down->isEnabled());
    EXPECT_EQ(w->cb_down->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(w->cb_down->toolTip().contains(QStringLiteral("EngineDownloadAddress")));
    EXPECT_TRUE(w->cb_down->toolTip().contains(QStringLiteral("tolvane.ini")));
    // A disabled button ignores click(), so the handler is called directly to show that it refuses
    // by itself: no address is opened and the window stays.
    w->cb_down_clicked();
    EXPECT_TRUE(browser_urls.isEmpty());
    EXPECT_TRUE(w->isVisible());

    // An address in oem.ini is enough to enable the button, even though ls_httpxz is still empty.
    oem("网址=www.oem.example\n");
    QPointer<bc_w_downengine> addressed = open();
    EXPECT_TRUE(addressed->cb_down->isEnabled());
    EXPECT_EQ(addressed->cb_down->cursor().shape(), Qt::PointingHandCursor);
}
