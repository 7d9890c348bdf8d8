#include "mainwindow/shell/tabpage_sys.h"

#include <QCheckBox>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_sys::tabpage_sys(QWidget* parent) : QWidget(parent) {
    cbx_musictask = checkbox(this, QStringLiteral("启用歌曲任务"), 40, 40, 500, 72);
    cbx_broadcasttask = checkbox(this, QStringLiteral("启用播音任务"), 560, 40, 500, 72);
    cbx_lingtask = checkbox(this, QStringLiteral("启用打铃任务"), 1080, 40, 500, 72);
    cbx_autorun = checkbox(this, QStringLiteral("开机自动运行"), 40, 140, 500, 72);
    cbx_tray = checkbox(this, QStringLiteral("最小化到任务栏图标"), 560, 140, 700, 72);

    const int w = 400;
    cb_worktime = button(this, QStringLiteral("工作时段定义"), 40, 250, w, 92);
    cb_2 = button(this, QStringLiteral("中文词典"), 462, 250, w, 92);
    cb_3 = button(this, QStringLiteral("英文词典"), 884, 250, w, 92);
    cb_user_edit = button(this, QStringLiteral("编辑用户"), 1306, 250, w, 92);

    const int y = 1720;
    cb_9 = button(this, QStringLiteral("百度音乐下载"), 40, y, w, 92);
    cb_7 = button(this, QStringLiteral("Vexlo商城"), 462, y, w, 92);
    cb_6 = button(this, QStringLiteral("访问官方网站"), 884, y, w, 92);
    cb_update = button(this, QStringLiteral("我们的名片"), 1306, y, w, 92);
}
