#pragma once
// The settings of one favourite song: name, play count, volume and file. Opened with
// make_parm({musicid, name, count, volume, path}); saves the line itself and answers "T".
#include "windows/musictasks/song_line_window.h"

class bc_w_view_hotmusic : public song_line_window {
    Q_OBJECT
  public:
    explicit bc_w_view_hotmusic(QWidget* parent = nullptr);

    void on_open() override;
    void cb_ok_clicked() override;
};
