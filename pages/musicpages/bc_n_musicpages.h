#pragma once
// The behaviour of the main window's music pages, attached to the controls the window built.
class bc_w_main;
class bc_page_player;
class bc_page_hotlist;
class bc_page_playtask;
class bc_page_music;

class bc_n_musicpages {
  public:
    explicit bc_n_musicpages(bc_w_main& w);
    ~bc_n_musicpages();
    bc_n_musicpages(const bc_n_musicpages&) = delete;
    bc_n_musicpages& operator=(const bc_n_musicpages&) = delete;

    bc_page_player* player;
    bc_page_hotlist* hotlist;
    bc_page_playtask* playtask;
    bc_page_music* music;
};
