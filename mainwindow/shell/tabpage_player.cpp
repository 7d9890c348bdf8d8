#include "mainwindow/shell/tabpage_player.h"

#include <QLabel>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_player::tabpage_player(QWidget* parent) : QWidget(parent) {
    st_playtaskname = label(this, QString(), 18, 20, 1380, 64);
    const int w = 330;
    cb_player_new = button(this, QStringLiteral("添加歌曲"), 18, 1620, w, 92);
    cb_player_delete = button(this, QStringLiteral("删除歌曲"), 366, 1620, w, 92);
    cb_player_edit = button(this, QStringLiteral("单曲设置"), 714, 1620, w, 92);
    cb_player_find = button(this, QStringLiteral("歌曲搜索"), 1062, 1620, w, 92);
    cb_player_up = button(this, QStringLiteral("歌曲上移"), 18, 1724, w, 92);
    cb_player_down = button(this, QStringLiteral("歌曲下移"), 366, 1724, w, 92);
    cb_player_playmode = button(this, QStringLiteral("播放模式"), 714, 1724, w, 92);
    cb_player_setvolume = button(this, QStringLiteral("歌曲音量"), 1062, 1724, w, 92);
}
