#pragma once
// The settings of one song of the current playlist: name, fixed time, play count, volume and file.
// Opened with make_parm({musicid, name, time "hh:mm" ("00:00": none), count, volume, path}); saves the
// line itself and answers "T". A fixed time must lie a minute or more from every other song's.
#include "windows/musictasks/song_line_window.h"

class bc_w_player_editmusic : public song_line_window {
    Q_OBJECT
  public:
    explicit bc_w_player_editmusic(QWidget* parent = nullptr);

    pqx_o_st* st_2;
    pqx_o_em* em_time;
    pqx_o_st* st_4;
    pqx_o_st* st_5;

    void on_open() override;
    void cb_ok_clicked() override;
};
