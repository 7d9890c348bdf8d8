#include "mainwindow/shell/tabpage_music.h"

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_music::tabpage_music(QWidget* parent) : QWidget(parent) {
    label(this, QStringLiteral("歌曲类别："), 18, 36, 240, 64);
    const int y = 1724;
    const int w = 440;
    cb_music_nowplay = button(this, QStringLiteral("立即播放"), 18, y, w, 92);
    cb_music_addtotask = button(this, QStringLiteral("添加到播放列表"), 478, y, w, 92);
    cb_music_manage = button(this, QStringLiteral("歌库管理"), 938, y, w, 92);
}
