/*
 * Builds the music pages as children of the tab control; the order of the add_page calls gives
 * them the numbers that SelectTab and selectionchanged use.
 */
#include "mainwindow/shell/bc_o_tab_m.h"

#include "mainwindow/shell/tabpage_hotlist.h"
#include "mainwindow/shell/tabpage_music.h"
#include "mainwindow/shell/tabpage_player.h"
#include "mainwindow/shell/tabpage_playtask.h"

bc_o_tab_m::bc_o_tab_m(QWidget* parent)
    : bc_o_tab(parent),
      tabpage_player(new ::tabpage_player(this)),
      tabpage_hotlist(new ::tabpage_hotlist(this)),
      tabpage_playtask(new ::tabpage_playtask(this)),
      tabpage_music(new ::tabpage_music(this)) {
    add_page(tabpage_player, QStringLiteral("播放列表"), QStringLiteral("res\\播放列表.ico"));
    add_page(tabpage_hotlist, QStringLiteral("常用歌曲"), QStringLiteral("res\\常用媒体.png"));
    add_page(tabpage_playtask, QStringLiteral("歌曲任务"), QStringLiteral("res\\媒体任务.ico"));
    add_page(tabpage_music, QStringLiteral("歌库列表"), QStringLiteral("res\\媒体收藏.ico"));
    // The first page added is already current, so this raises no further change; it keeps the
    // start page explicit.
    SelectTab(1);
}
