#pragma once
// The four music pages, in page order; the playlist page shows first.
#include "mainwindow/shell/bc_o_tab.h"
#include "mainwindow/shell/tabpage_hotlist.h"
#include "mainwindow/shell/tabpage_music.h"
#include "mainwindow/shell/tabpage_player.h"
#include "mainwindow/shell/tabpage_playtask.h"

class bc_o_tab_m : public bc_o_tab {
    Q_OBJECT
  public:
    explicit bc_o_tab_m(QWidget* parent = nullptr);

    ::tabpage_player* tabpage_player;      // 1
    ::tabpage_hotlist* tabpage_hotlist;    // 2
    ::tabpage_playtask* tabpage_playtask;  // 3
    ::tabpage_music* tabpage_music;        // 4
};
