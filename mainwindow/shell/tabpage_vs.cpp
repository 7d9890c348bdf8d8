/*
 * Builds the voice-scheme page as two stacked blocks, voice schemes above and background music
 * below, each with a frame, five buttons and a sortable list. No rows are loaded and no signals
 * connected here. The frames are created first so that the lists and buttons lie above them.
 */
#include "mainwindow/shell/tabpage_vs.h"

#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_vs::tabpage_vs(QWidget* parent) : QWidget(parent) {
    gb_7 = group(this, QStringLiteral("主要通过控制语速及音量来表现播音情感。"), 0, 4, 2135, 1144);
    gb_8 = group(this, QStringLiteral("播音时的背景音乐列表与播音效果相结合，可营造现场气氛。"), 0, 1164,
                 2135, 668);
    dw_vs = new bc_o_dw(this);
    dw_vs->ib_fullrowselect = true;
    dw_vs->ib_rowcolor = true;
    dw_vs->ib_clickheadersort = true;
    // The list ends at 188 + 940 = 1128, inside its frame, which ends at 4 + 1144 = 1148. The
    // lower list ends at 1820 in a frame ending at 1832.
    place(dw_vs, 14, 188, 2107, 940);
    dw_bmmusic = new bc_o_dw(this);
    dw_bmmusic->ib_fullrowselect = true;
    dw_bmmusic->ib_rowcolor = true;
    dw_bmmusic->ib_clickheadersort = true;
    place(dw_bmmusic, 14, 1344, 2107, 476);
    // Both button rows use the same five columns, 420 or 421 apart; the last button ends at 1696 +
    // 421 = 2117.
    cb_vs_new = button(this, QStringLiteral("增加效果"), 14, 68, 421, 112);
    cb_vs_delete = button(this, QStringLiteral("删除效果"), 434, 68, 421, 112);
    cb_vs_edit = button(this, QStringLiteral("编辑效果"), 855, 68, 421, 112);
    cb_vs_view = button(this, QStringLiteral("查看效果"), 1275, 68, 421, 112);
    cb_vs_try = button(this, QStringLiteral("效果试听"), 1696, 68, 421, 112);
    cb_bmmusic_new = button(this, QStringLiteral("增加背景音乐"), 14, 1224, 421, 112);
    cb_bmmusic_delete = button(this, QStringLiteral("删除背景音乐"), 434, 1224, 421, 112);
    cb_bmmusic_edit = button(this, QStringLiteral("编辑背景音乐"), 855, 1224, 421, 112);
    cb_bmmusic_view = button(this, QStringLiteral("查看背景音乐"), 1275, 1224, 421, 112);
    cb_bmmusic_try = button(this, QStringLiteral("试听背景音乐"), 1696, 1224, 421, 112);
}
