#pragma once
// Broadcast and player engines that only write down what the clock engine asks of them, in order, each
// call as its name with its text arguments after a colon.
#include <QStringList>

#include "mainwindow/shell/bc_w_main_engines.h"

struct recording_engines : broadcast_engine, player_engine {
    QStringList calls;
    void note(const char* name) { calls << QString::fromLatin1(name); }
    qsizetype count(const char* name) const { return calls.count(QString::fromLatin1(name)); }

    void ue_init_broadcast() override { note("ue_init_broadcast"); }
    void wf_broadcast_bclist() override { note("wf_broadcast_bclist"); }
    void ue_broadcast() override { note("ue_broadcast"); }
    void wf_broadcast_play(const QString&, qint32, qint32, bool, bool) override { note("wf_broadcast_play"); }
    void wf_broadcast_stop() override { note("wf_broadcast_stop"); }
    void wf_broadcast_playbm() override { note("wf_broadcast_playbm"); }
    void wf_broadcast_end() override { note("wf_broadcast_end"); }
    void wf_broadcast_outwav(const QString&, qint32) override { note("wf_broadcast_outwav"); }
    qint32 ue_tts_event_processmessage(quint32, qint32) override { return 0; }
    qint32 ue_tts_event_streamstart(quint32, qint32) override { return 0; }
    qint32 ue_tts_event_streamend(quint32, qint32) override { return 0; }
    qint32 ue_tts_event_boundary(quint32, qint32) override { return 0; }
    qint32 ue_tts_event_audiolevel(quint32, qint32) override { return 0; }

    void ue_init_player() override { note("ue_init_player"); }
    void ue_player() override { note("ue_player"); }
    void wf_player_play(qint32) override { note("wf_player_play"); }
    void wf_player_play(const QString&, const QString&, qint32, qint32) override { note("wf_player_play"); }
    void wf_player_playlist() override { note("wf_player_playlist"); }
    void wf_player_setplayflag() override { note("wf_player_setplayflag"); }
    void wf_player_setstatus(const QString& as_text, const QString& as_color) override {
        calls << QStringLiteral("wf_player_setstatus:") + as_text + QLatin1Char(':') + as_color;
    }
    void wf_player_stop() override { note("wf_player_stop"); }
    qint32 wf_player_getnextmusic() override { return 0; }
    bool wf_player_checktime(qint32) override { return false; }
    void dw_playlist_ue_retrieve() override { note("dw_playlist_ue_retrieve"); }
};
