/*
 * Takes the place of the main window's clock, broadcast and player engines, so that a test can see
 * which calls the window makes and in what order. Constructing it installs it in all three roles;
 * from then on each override appends a name to calls and does no real work. The three ue_init_
 * overrides also start a timing object and hand it to the window, keeping a guarded pointer for
 * the test.
 */
#pragma once
// Engines that record each call by name; their start-ups make the timing objects as the real ones do.
#include <QPointer>
#include <QStringList>

#include "mainwindow/shell/bc_w_main.h"

struct fake_engines : clock_engine, broadcast_engine, player_engine {
    // One object is passed three times, converted to each of its engine bases, so calls holds a
    // single sequence across all three. The window is kept by reference and has to outlive any
    // call that uses it.
    explicit fake_engines(bc_w_main& w) : window(w) { w.install_engines(this, this, this); }

    bc_w_main& window;
    QStringList calls;
    // QPointer turns null when its object is deleted, so a test can ask whether the window got rid
    // of a timer without touching freed memory.
    QPointer<pqx_n_timing> ling, broadcast, player;

    // The target and its event name are set before Start(), so the first tick already has
    // somewhere to go. The bell event runs every 1 second, the other two every 2.
    pqx_n_timing* make(const char* event, double seconds) {
        auto* t = new pqx_n_timing(&window);
        t->of_setobject(&window, QString::fromLatin1(event));
        t->Start(seconds);
        return t;
    }
    void note(const char* name) { calls << QString::fromLatin1(name); }

    void timer() override { note("timer"); }
    void time_changed() override { note("time_changed"); }
    void wf_setwork() override { note("wf_setwork"); }
    void wf_setstatus(const QString&, const QString&) override { note("wf_setstatus"); }
    void ue_init_ling() override {
        note("ue_init_ling");
        // Window and test get the same object: the window's field is set first and its value then
        // goes into the guarded pointer.
        ling = window.iuo_ling = make("ue_ling", 1);
    }
    void ue_ling() override { note("ue_ling"); }
    void wf_ling_play(qint32) override { note("wf_ling_play"); }
    void wf_ling_stop() override { note("wf_ling_stop"); }
    void wf_ling_linglist() override { note("wf_ling_linglist"); }

    void ue_init_broadcast() override {
        note("ue_init_broadcast");
        broadcast = window.iuo_broadcast = make("ue_broadcast", 2);
    }
    void wf_broadcast_bclist() override { note("wf_broadcast_bclist"); }
    void ue_broadcast() override { note("ue_broadcast"); }
    void wf_broadcast_play(const QString&, qint32, qint32, bool, bool) override { note("wf_broadcast_play"); }
    void wf_broadcast_stop() override { note("wf_broadcast_stop"); }
    void wf_broadcast_playbm() override { note("wf_broadcast_playbm"); }
    void wf_broadcast_end() override { note("wf_broadcast_end"); }
    void wf_broadcast_outwav(const QString&, qint32) override { note("wf_broadcast_outwav"); }
    // The comma operator records the name and then yields 0. The speech events are noted without
    // their ue_tts_event_ prefix, so a test looks for "processmessage".
    qint32 ue_tts_event_processmessage(quint32, qint32) override { return note("processmessage"), 0; }
    qint32 ue_tts_event_streamstart(quint32, qint32) override { return note("streamstart"), 0; }
    // Returns wparam instead of 0, so a test can tell that the value reached the engine and came
    // back: 5 in gives 5 out.
    qint32 ue_tts_event_streamend(quint32 wparam, qint32) override {
        return note("streamend"), qint32(wparam);
    }
    qint32 ue_tts_event_boundary(quint32, qint32) override { return note("boundary"), 0; }
    qint32 ue_tts_event_audiolevel(quint32, qint32) override { return note("audiolevel"), 0; }

    void ue_init_player() override {
        note("ue_init_player");
        player = window.iuo_player = make("ue_player", 2);
    }
    void ue_player() override { note("ue_player"); }
    void wf_player_play(qint32) override { note("wf_player_play"); }
    // Both overloads record the same name and drop their arguments, so calls does not tell them
    // apart.
    void wf_player_play(const QString&, const QString&, qint32, qint32) override { note("wf_player_play"); }
    void wf_player_playlist() override { note("wf_player_playlist"); }
    void wf_player_setplayflag() override { note("wf_player_setplayflag"); }
    void wf_player_setstatus(const QString&, const QString&) override { note("wf_player_setstatus"); }
    void wf_player_stop() override { note("wf_player_stop"); }
    // A fixed answer, as there is no playlist behind it.
    qint32 wf_player_getnextmusic() override { return note("wf_player_getnextmusic"), 7; }
    bool wf_player_checktime(qint32) override { return note("wf_player_checktime"), true; }
    void dw_playlist_ue_retrieve() override { note("dw_playlist_ue_retrieve"); }
};
