/*
 * Builds the music-library page: a class selector, the song list below it and a row of four
 * buttons, with no retrieval or signal set up here.
 */
#include "mainwindow/shell/tabpage_music.h"

#include "mainwindow/shell/page_controls.h"
#include "platform/runtime/layout_units.h"

using namespace page_controls;

tabpage_music::tabpage_music(QWidget* parent) : QWidget(parent) {
    st_14 = label(this, QStringLiteral("歌曲分类："), 0, 24, 300, 64);
    dw_ddlb_musicclass = new bc_o_ddlb_musicclass(this);
    // The selector is only moved, in converted pixels, and keeps its own size.
    dw_ddlb_musicclass->move(pbx(300), pby(16));
    dw_musiclist = new bc_o_dw(this);
    dw_musiclist->ib_fullrowselect = true;
    place(dw_musiclist, 0, 112, 1408, 1212);
    // Four buttons of 352 fill the list's width of 1408 exactly.
    cb_music_nowplay = button(this, QStringLiteral("歌曲插播"), 0, 1332, 352, 112);
    cb_music_addtotask = button(this, QStringLiteral("添至列表"), 352, 1332, 352, 112);
    cb_music_find = button(this, QStringLiteral("搜索歌曲"), 704, 1332, 352, 112);
    cb_music_manage = button(this, QStringLiteral("歌库管理"), 1056, 1332, 352, 112);
}
