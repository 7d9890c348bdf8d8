#pragma once
// The four music pages, in page order; the playlist page shows first.
#include "mainwindow/shell/bc_o_tab.h"

class tabpage_hotlist;
class tabpage_music;
class tabpage_player;
class tabpage_playtask;

class bc_o_tab_m : public bc_o_tab {
    Q_OBJECT
  public:
    explicit bc_o_tab_m(QWidget* parent = nullptr);

    ::tabpage_player* tabpage_player;      // 1
    ::tabpage_hotlist* tabpage_hotlist;    // 2
    ::tabpage_playtask* tabpage_playtask;  // 3
    ::tabpage_music* tabpage_music;        // 4
};
