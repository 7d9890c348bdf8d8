/*
 * Builds the favourite-songs page, a sortable list above a single row of five buttons, without
 * loading songs or connecting the buttons.
 */
#include "mainwindow/shell/tabpage_hotlist.h"

#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_hotlist::tabpage_hotlist(QWidget* parent) : QWidget(parent) {
    dw_hotlist = new bc_o_dw(this);
    dw_hotlist->ib_fullrowselect = true;
    dw_hotlist->ib_rowcolor = true;
    dw_hotlist->ib_clickheadersort = true;
    place(dw_hotlist, 0, 8, 1408, 1316);
    cb_hotlist_add = button(this, QStringLiteral("添加歌曲"), 0, 1332, 279, 112);
    cb_hotlist_remove = button(this, QStringLiteral("删除歌曲"), 279, 1332, 279, 112);
    cb_hotlist_edit = button(this, QStringLiteral("歌曲设置"), 558, 1332, 279, 112);
    cb_hotlist_find = button(this, QStringLiteral("搜索歌曲"), 837, 1332, 279, 112);
    cb_hotlist_play = button(this, QStringLiteral("立即播放"), 1115, 1332, 279, 112);
    // The search button is left out on purpose of this list and keeps the ib_enterclicked value
    // its class gives it; the other four have it cleared.
    for (pqx_o_cb* b : {cb_hotlist_add, cb_hotlist_remove, cb_hotlist_edit, cb_hotlist_play})
        b->ib_enterclicked = false;
}
