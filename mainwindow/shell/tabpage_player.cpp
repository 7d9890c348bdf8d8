/*
 * Builds the playlist page: a status text, the sortable list and two rows of four buttons. It
 * neither fills the list nor connects the buttons.
 */
#include "mainwindow/shell/tabpage_player.h"

#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_player::tabpage_player(QWidget* parent) : QWidget(parent) {
    // The label says that the list is loading from the moment the page exists, until other code
    // replaces the text.
    st_playtaskname = label(this, QStringLiteral("正在加载歌曲列表..."), 0, 8, 1408, 68);
    dw_playlist = new bc_o_dw(this);
    dw_playlist->ib_fullrowselect = true;
    dw_playlist->ib_rowcolor = true;
    dw_playlist->ib_clickheadersort = true;
    place(dw_playlist, 0, 80, 1408, 1132);
    // Each row is 4 × 352 = 1408 wide, like the list. The rows start 116 apart for a height of
    // 112, and the move-up button sits right above move-down.
    cb_player_new = button(this, QStringLiteral("添加歌曲"), 0, 1216, 352, 112);
    cb_player_delete = button(this, QStringLiteral("删除歌曲"), 352, 1216, 352, 112);
    cb_player_edit = button(this, QStringLiteral("单曲设置"), 704, 1216, 352, 112);
    cb_player_up = button(this, QStringLiteral("歌曲上移"), 1056, 1216, 352, 112);
    cb_player_find = button(this, QStringLiteral("歌曲搜索"), 0, 1332, 352, 112);
    cb_player_setvolume = button(this, QStringLiteral("歌曲音量"), 352, 1332, 352, 112);
    cb_player_playmode = button(this, QStringLiteral("播放模式"), 704, 1332, 352, 112);
    cb_player_down = button(this, QStringLiteral("歌曲下移"), 1056, 1332, 352, 112);
}
