#pragma once
// The music-task record window: one task of bc_t_playtask with its own ordered song list, new, edited
// or viewed. Every change to the songs stays in the list until the save, which stores the task and its
// songs in one commit; the close asks when anything is unsaved.
#include "foundation/pqx_w_dwview.h"

class QGroupBox;
class pqx_o_cb;
struct song_file;

class bc_w_view_playtask : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_playtask(QWidget* parent = nullptr);

    pqx_o_dw* dw_2;
    pqx_o_cb* cb_up;
    pqx_o_cb* cb_down;
    pqx_o_cb* cb_find;
    pqx_o_cb* cb_edit;
    pqx_o_cb* cb_add;
    pqx_o_cb* cb_delete;
    pqx_o_cb* cb_volume;
    QGroupBox* gb_2;

    // A new key (largest stored plus one) and the defaults of a new task.
    void ue_new() override;
    // Read-only, with every song button off.
    void ue_view() override;
    // The name, date and time checks, then the task row and its songs in one commit; closes with "T".
    void ue_save() override;
    // Asks whether to save when the form or the song list holds unsaved changes.
    int closequery() override;

    // Song list: the song menu's events.
    Q_INVOKABLE void ue_music_adddir();
    Q_INVOKABLE void ue_music_addfile();
    Q_INVOKABLE void ue_music_deleteall();
    Q_INVOKABLE void ue_music_deletesingle();
    Q_INVOKABLE void ue_music_addmusic();
    // Appends a row for every song file of the tree; -1 when the folder can't be searched.
    long wf_getfile(const QString& as_path);
    // Every row gets the task's key and its position in the list as its order.
    void wf_setmusicorder();

    Q_INVOKABLE void cb_add_clicked();
    Q_INVOKABLE void cb_delete_clicked();
    Q_INVOKABLE void cb_up_clicked();
    Q_INVOKABLE void cb_down_clicked();
    Q_INVOKABLE void cb_edit_clicked();
    Q_INVOKABLE void cb_find_clicked();
    Q_INVOKABLE void cb_volume_clicked();

  private:
    void retrieve_songs();
    // A row for the song at the end of the list; false (nothing added) when it doesn't fit the columns.
    bool append_song(const song_file& song);
    void refuse(const QString& text, const char* column);
    int skipped_ = 0;
};
