/*
 * Turns play, stop, status and play-flag requests into lines of text in one list, in the order
 * they arrive, so a test can compare the whole sequence at once. Nothing is played, and the
 * remaining methods do nothing or answer 0 or false.
 */
#pragma once
// Stands in for the music player engine: records the calls the broadcasting engine makes on it.
#include <QString>
#include <QStringList>

#include "mainwindow/shell/bc_w_main_engines.h"

class recording_player : public player_engine {
  public:
    QStringList calls;

    void ue_init_player() override {}
    void ue_player() override {}
    void wf_player_play(qint32 al_musicid) override { calls << QStringLiteral("play %1").arg(al_musicid); }
    void wf_player_play(const QString& as_name, const QString& as_path, qint32 ai_volume,
                        qint32 ai_times) override {
        // The bars tell this form from the one by number, which gives just "play 7".
        calls << QStringLiteral("play %1|%2|%3|%4").arg(as_name, as_path).arg(ai_volume).arg(ai_times);
    }
    void wf_player_playlist() override {}
    void wf_player_setplayflag() override { calls << QStringLiteral("setplayflag"); }
    void wf_player_setstatus(const QString& as_text, const QString& as_color) override {
        calls << QStringLiteral("status %1|%2").arg(as_text, as_color);
    }
    void wf_player_stop() override { calls << QStringLiteral("stop"); }
    qint32 wf_player_getnextmusic() override { return 0; }
    bool wf_player_checktime(qint32) override { return false; }
    void dw_playlist_ue_retrieve() override {}
};
