#pragma once
// What the music-library page does: the songs of the chosen class, playing one at once in place of the
// song that plays, appending one to the default play list, the finder and the library manager.
#include <QObject>

class bc_w_main;
class tabpage_music;

class bc_page_music : public QObject {
    Q_OBJECT
  public:
    explicit bc_page_music(bc_w_main& w);

    void dw_musiclist_ue_retrieve();
    Q_INVOKABLE void cb_music_nowplay_clicked();
    Q_INVOKABLE void cb_music_addtotask_clicked();
    Q_INVOKABLE void cb_music_find_clicked();
    Q_INVOKABLE void cb_music_manage_clicked();

  private:
    bc_w_main& w;
    tabpage_music& page;
};
