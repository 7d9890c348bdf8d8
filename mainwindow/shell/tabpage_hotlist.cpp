#include "mainwindow/shell/tabpage_hotlist.h"

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_hotlist::tabpage_hotlist(QWidget* parent) : QWidget(parent) {
    const int y = 1724;
    const int w = 264;
    cb_hotlist_add = button(this, QStringLiteral("添加歌曲"), 18, y, w, 92);
    cb_hotlist_remove = button(this, QStringLiteral("删除歌曲"), 294, y, w, 92);
    cb_hotlist_edit = button(this, QStringLiteral("歌曲设置"), 570, y, w, 92);
    cb_hotlist_find = button(this, QStringLiteral("搜索歌曲"), 846, y, w, 92);
    cb_hotlist_play = button(this, QStringLiteral("立即播放"), 1122, y, w, 92);
}
