#pragma once
// What the play-list page does: moving songs in the play order, a song's settings, the play mode, the
// relative volume, the finder, playing a song at once, and adding and deleting songs of the default
// play list. Songs are added and deleted only while the default list is the current one, also when a
// music task became current while a dialog or question was open.
#include <QObject>

class bc_w_main;
class tabpage_player;
struct song_file;

class bc_page_player : public QObject {
    Q_OBJECT
  public:
    explicit bc_page_player(bc_w_main& w);

    // Numbers the rows 1 to n in the order shown.
    void wf_player_setmusicorder();

    Q_INVOKABLE void cb_player_down_clicked();
    Q_INVOKABLE void cb_player_up_clicked();
    Q_INVOKABLE void cb_player_edit_clicked();
    Q_INVOKABLE void cb_player_playmode_clicked();
    Q_INVOKABLE void cb_player_find_clicked();
    Q_INVOKABLE void cb_player_setvolume_clicked();
    Q_INVOKABLE void cb_player_new_clicked();
    Q_INVOKABLE void cb_player_delete_clicked();
    // The song picker's hook on the list: 1 after a save, -1 when nothing could be stored.
    long dw_playlist_ue_update();
    void dw_playlist_doubleclicked(long row);

    void ue_music_addfile();
    void ue_music_adddir();
    void ue_music_addmusic();
    void ue_music_deletesingle();
    void ue_music_deleteall();
    qint32 wf_getfile(const QString& as_path);

  private:
    void move(int step);
    // True while the default list is current; otherwise the operator is told and nothing may change.
    bool default_list(const QString& refusal);
    long row_of(double musicid) const;
    // Appends a song after every other (highest order + 1); false when its name or path is too long.
    bool append(const song_file& song);
    // Saves what was appended, reloads and selects the last row.
    void finish_add();

    bc_w_main& w;
    tabpage_player& page;
    int skipped_ = 0;
};
