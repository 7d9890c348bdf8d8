#pragma once
// The music library: the music classes on the left, the songs of the current class on the right (every
// song while the class with id 0 is current), and the commands that add, order, edit, find, balance and
// delete songs and classes. Opened modally without a parameter; answers nothing.
#include "foundation/pqx_w_master.h"

class QGroupBox;
class pqx_o_cb;
class pqx_o_dw;
struct song_file;

class bc_w_music : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_music(QWidget* parent = nullptr);

    pqx_o_cb* cb_close;
    pqx_o_cb* cb_music_volume;
    pqx_o_cb* cb_class;
    pqx_o_cb* cb_music_down;
    pqx_o_cb* cb_music_up;
    pqx_o_cb* cb_music_find;
    pqx_o_cb* cb_music_edit;
    pqx_o_cb* cb_music_remove;
    pqx_o_cb* cb_music_new;
    pqx_o_dw* dw_2;
    pqx_o_dw* dw_1;
    QGroupBox* gb_1;
    QGroupBox* gb_2;

    void on_open() override;

    // Adding songs.
    Q_INVOKABLE void ue_music_addfile();
    Q_INVOKABLE void ue_music_adddir();
    // Appends a row for every song file of the tree; -1 when the folder can't be searched.
    long wf_getfile(const QString& as_path);
    void wf_setmusicorder();

    // Song maintenance.
    Q_INVOKABLE void ue_music_deletesingle();
    Q_INVOKABLE void ue_music_deleteall();

    // Classes.
    Q_INVOKABLE void ue_class_new();
    Q_INVOKABLE void ue_class_delete();
    Q_INVOKABLE void ue_class_edit();

  private:
    void cb_music_new_clicked();
    void cb_music_remove_clicked();
    void cb_class_clicked();
    void move_song(int step);
    void cb_music_edit_clicked();
    void cb_music_volume_clicked();
    void retrieve_classes();
    void retrieve_songs();
    // Saves the song list; after a failure the list shows again what is stored.
    bool save_songs();
    void append_song(const song_file& f, long classid);
    // Saves and reloads after an add command, ending on the last row.
    void finish_add(int skipped);
    // The class that new songs go into; 0 when none.
    long current_class() const;
    int skipped_ = 0;
};
