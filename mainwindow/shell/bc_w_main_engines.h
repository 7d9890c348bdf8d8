#pragma once
// What the clock, broadcast and player engines implement for the main window. The window forwards its
// events and functions of these names to the installed engine and does nothing (answering false or 0)
// while none is installed.
#include <QString>
#include <QtGlobal>

class clock_engine {
  public:
    virtual ~clock_engine() = default;
    virtual void timer() = 0;         // the window timer's tick (every second)
    virtual void time_changed() = 0;  // the system clock was set (the window's `other` event, message 30)
    virtual void wf_setwork() = 0;
    virtual void wf_setstatus(const QString& as_text, const QString& as_color) = 0;
    virtual void ue_init_ling() = 0;
    virtual void ue_ling() = 0;
    virtual void wf_ling_play(qint32 al_taskid) = 0;
    virtual void wf_ling_stop() = 0;
    virtual void wf_ling_linglist() = 0;
    // A bell is still to ring in the present minute (its tick has not yet come): nothing else starts.
    virtual bool bell_pending() const { return false; }
};

class broadcast_engine {
  public:
    virtual ~broadcast_engine() = default;
    virtual void ue_init_broadcast() = 0;
    virtual void wf_broadcast_bclist() = 0;
    virtual void ue_broadcast() = 0;
    virtual void wf_broadcast_play(const QString& as_content, qint32 al_vsid, qint32 al_bmid, bool ab_ding,
                                   bool ab_msg) = 0;
    virtual void wf_broadcast_stop() = 0;
    virtual void wf_broadcast_playbm() = 0;
    virtual void wf_broadcast_end() = 0;
    virtual void wf_broadcast_outwav(const QString& as_content, qint32 al_vsid) = 0;
    virtual qint32 ue_tts_event_processmessage(quint32 wparam, qint32 lparam) = 0;
    virtual qint32 ue_tts_event_streamstart(quint32 wparam, qint32 lparam) = 0;
    virtual qint32 ue_tts_event_streamend(quint32 wparam, qint32 lparam) = 0;
    virtual qint32 ue_tts_event_boundary(quint32 wparam, qint32 lparam) = 0;
    virtual qint32 ue_tts_event_audiolevel(quint32 wparam, qint32 lparam) = 0;
};

class player_engine {
  public:
    virtual ~player_engine() = default;
    virtual void ue_init_player() = 0;
    virtual void ue_player() = 0;
    virtual void wf_player_play(qint32 al_musicid) = 0;
    virtual void wf_player_play(const QString& as_name, const QString& as_path, qint32 ai_volume,
                                qint32 ai_times) = 0;
    virtual void wf_player_playlist() = 0;
    virtual void wf_player_setplayflag() = 0;
    virtual void wf_player_setstatus(const QString& as_text, const QString& as_color) = 0;
    virtual void wf_player_stop() = 0;
    virtual qint32 wf_player_getnextmusic() = 0;
    virtual bool wf_player_checktime(qint32 al_musicid) = 0;
    virtual void dw_playlist_ue_retrieve() = 0;  // the playlist control's ue_retrieve
};
