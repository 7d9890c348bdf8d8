#pragma once
// Volume balancing: plays the current song of the opener's list on a player of its own (from 30 s in,
// or from the start when the song is shorter) and sets the songs' stored volumes by ear. It works on
// the opener's rows themselves and stores nothing: the opener decides. Modal; opened with the song
// list as its object parameter.
#include <QPointer>

#include "foundation/pqx_w_master.h"

class QGroupBox;
class QLabel;
class media_player;
class pqx_o_cb;
class pqx_o_dw;
class pqx_o_em;

class bc_w_volume : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_volume(QWidget* parent = nullptr);
    ~bc_w_volume() override;

    // Balances the songs of `list` by ear. Refused with a message while a text is being spoken; the main
    // window's song is paused meanwhile and resumed only when this pause stopped it and music may sound
    // when the window closes. True when the window ran.
    static bool balance(pqx_o_dw* list);

    pqx_o_em* em_volume;
    pqx_o_cb* cb_all;
    media_player* ole_player;
    QLabel* st_1;
    pqx_o_cb* cb_exit;
    pqx_o_cb* cb_decvolume;
    pqx_o_cb* cb_addvolume;
    pqx_o_cb* cb_next;
    pqx_o_cb* cb_prior;
    pqx_o_dw* dw_1;
    QGroupBox* gb_1;

    QPointer<pqx_o_dw> iuo_dw;

    void on_open() override;
    long key(int key, uint keyflags) override;
    // Starts the current row's song; nothing when its file is missing.
    Q_INVOKABLE void wf_play();

    Q_INVOKABLE void cb_decvolume_clicked();
    Q_INVOKABLE void cb_addvolume_clicked();
    Q_INVOKABLE void cb_all_clicked();
    Q_INVOKABLE void cb_next_clicked();
    Q_INVOKABLE void cb_prior_clicked();

    // Where a song starts: 30 s in, or at the start of a song that lasts no longer.
    static double start_of(double duration);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void step_volume(int step);
    void on_playstate(int state);
    void end_sharing();
    bool opening_ = false;
    // The song being started waits, silent, until its length is known.
    bool starting_ = false;
    int volume_ = 0;
};
