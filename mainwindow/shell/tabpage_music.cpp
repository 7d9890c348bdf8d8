#include "mainwindow/shell/tabpage_music.h"

#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_music::tabpage_music(QWidget* parent) : QWidget(parent) {
    st_14 = label(this, QStringLiteral("歌曲分类："), 0, 24, 300, 64);
    cb_music_nowplay = button(this, QStringLiteral("歌曲插播"), 0, 1332, 352, 112);
    cb_music_addtotask = button(this, QStringLiteral("添至列表"), 352, 1332, 352, 112);
    cb_music_find = button(this, QStringLiteral("搜索歌曲"), 704, 1332, 352, 112);
    cb_music_manage = button(this, QStringLiteral("歌库管理"), 1056, 1332, 352, 112);
}
