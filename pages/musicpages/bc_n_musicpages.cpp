/*
 * Creates the page objects of the main window and deletes them in reverse order. The player,
 * hotlist and music pages also have the window as QObject parent, so they must be deleted here
 * before the window deletes its children.
 */
#include "pages/musicpages/bc_n_musicpages.h"

#include "mainwindow/shell/bc_w_main.h"
#include "pages/musicpages/bc_page_hotlist.h"
#include "pages/musicpages/bc_page_music.h"
#include "pages/musicpages/bc_page_player.h"
#include "pages/musicpages/bc_page_playtask.h"

bc_n_musicpages::bc_n_musicpages(bc_w_main& w)
    : player(new bc_page_player(w)),
      hotlist(new bc_page_hotlist(w)),
      playtask(new bc_page_playtask(w)),
      music(new bc_page_music(w)) {}

bc_n_musicpages::~bc_n_musicpages() {
    delete music;
    delete playtask;
    delete hotlist;
    delete player;
}
