/*
 * Builds the settings page: the user buttons and list in the upper part, the switches and a grid
 * of further buttons in the lower frame. The switches get no checked state here and no button is
 * connected, so both are left to the code that uses the page. The one outside value read is the
 * shop name for a caption.
 */
#include "mainwindow/shell/tabpage_sys.h"

#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/settings.h"

using namespace page_controls;

namespace {

// Makes a grid button of the fixed size 416 × 112 with ib_enterclicked cleared. Grid buttons made
// with plain button() keep their class's value, so the choice between the two calls matters.
pqx_o_cb* quiet_button(QWidget* parent, const QString& text, int x, int y) {
    pqx_o_cb* b = button(parent, text, x, y, 416, 112);
    b->ib_enterclicked = false;
    return b;
}

}  // namespace

tabpage_sys::tabpage_sys(QWidget* parent) : QWidget(parent) {
    gb_sys = group(this, QString(), 0, 0, 2135, 140);
    cb_user_new = button(this, QStringLiteral("增加用户"), 14, 20, 421, 112);
    cb_user_delete = button(this, QStringLiteral("删除用户"), 434, 20, 421, 112);
    cb_user_edit = button(this, QStringLiteral("编辑用户"), 855, 20, 421, 112);
    cb_user_view = button(this, QStringLiteral("查看用户"), 1275, 20, 421, 112);
    // This button is 421 wide, not 416, so quiet_button cannot make it and the flag is cleared by
    // hand.
    cb_user_view->ib_enterclicked = false;
    cb_user_resetpassword = button(this, QStringLiteral("密码重置"), 1696, 20, 421, 112);

    dw_user = new bc_o_dw(this);
    dw_user->ib_fullrowselect = true;
    place(dw_user, 0, 144, 2135, 1140);

    gb_2 = group(this, QStringLiteral("参数设置"), 0, 1300, 2135, 528);
    cbx_autorun = checkbox(this, QStringLiteral("开机自启动"), 18, 1368, 411, 60);
    cbx_tray = checkbox(this, QStringLiteral("任务栏图标"), 439, 1368, 421, 60);
    cbx_musictask = checkbox(this, QStringLiteral("启用歌曲任务"), 859, 1368, 407, 60);
    cbx_broadcasttask = checkbox(this, QStringLiteral("启用播音任务"), 1280, 1368, 411, 60);
    cbx_lingtask = checkbox(this, QStringLiteral("启用打铃任务"), 1701, 1368, 411, 60);
    for (QCheckBox* c : {cbx_autorun, cbx_tray, cbx_musictask, cbx_broadcasttask, cbx_lingtask})
        c->setCursor(Qt::PointingHandCursor);

    // The grid's columns start at 18, 439, 859, 1280 and 1701 and its rows at 1468, 1584 and 1700,
    // 116 apart. Some cells stay empty, such as the fourth of the second row.
    cb_dict_cn = quiet_button(this, QStringLiteral("中文词典定义"), 18, 1468);
    cb_dict_eng = quiet_button(this, QStringLiteral("英文词典定义"), 439, 1468);
    cb_2 = button(this, QStringLiteral("日文词典定义"), 859, 1468, 416, 112);
    cb_3 = button(this, QStringLiteral("韩文词典定义"), 1280, 1468, 416, 112);
    cb_syncdict = quiet_button(this, QStringLiteral("用户词典同步"), 1701, 1468);
    cb_worktime = quiet_button(this, QStringLiteral("工作时段定义"), 18, 1584);
    cb_lingtask = button(this, QStringLiteral("打铃任务编排"), 439, 1584, 416, 112);
    cb_companyname = quiet_button(this, QStringLiteral("用户信息修改"), 859, 1584);
    cb_9 = button(this, QStringLiteral("百度音乐下载"), 1701, 1584, 416, 112);
    cb_update = quiet_button(this, QStringLiteral("我们的名片"), 859, 1700);
    cb_6 = button(this, QStringLiteral("访问官方网站"), 1280, 1700, 416, 112);
    // The name is read once, while the page is built, so a later change of the setting does not
    // reach this caption. An empty name leaves the suffix alone.
    cb_7 = button(this, settings::get(QStringLiteral("ShopName")) + QStringLiteral("商城"), 1701, 1700, 416,
                  112);
    // These five show the plain arrow instead of a hand. The loop must stay after the lines that
    // create them, since the pointers are unset before.
    for (pqx_o_cb* b : {cb_9, cb_7, cb_6, cb_3, cb_2})
        b->setCursor(Qt::ArrowCursor);
}
