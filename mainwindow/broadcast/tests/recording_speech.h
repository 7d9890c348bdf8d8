#pragma once
// Stands in for the speech library: records every call as one line ("play <text>") and answers as told.
// Notifications are the test's to send, through the window's ue_tts_event_* events.
#include <QString>
#include <QStringList>
#include <functional>

#include "mainwindow/broadcast/speech_port.h"

class recording_speech : public speech_port {
  public:
    QStringList calls;
    bool open_answer = true;
    bool play_answer = true;
    bool outwav_answer = true;
    // Runs at each tts_play, when the test needs to see the state at that moment.
    std::function<void()> on_play;
    // Runs at each tts_outwavfile.
    std::function<void()> on_outwav;

    bool tts_open(QObject*) override { return note(QStringLiteral("open"), open_answer); }
    bool tts_setlanguage(unsigned engine) override {
        return note(QStringLiteral("language %1").arg(engine), true);
    }
    bool tts_setrate(int rate) override { return note(QStringLiteral("rate %1").arg(rate), true); }
    bool tts_setvolume(int volume) override { return note(QStringLiteral("volume %1").arg(volume), true); }
    bool tts_play(const QString& text) override {
        if (on_play)
            on_play();
        return note(QStringLiteral("play ") + text, play_answer);
    }
    bool tts_playwavfile(const QString& path) override { return note(QStringLiteral("wav ") + path, true); }
    bool tts_outwavfile(const QString& path, const QString& text) override {
        if (on_outwav)
            on_outwav();
        return note(QStringLiteral("outwav ") + path + QLatin1Char('|') + text, outwav_answer);
    }
    bool tts_stop() override { return note(QStringLiteral("stop"), true); }
    bool tts_processmessage() override { return note(QStringLiteral("processmessage"), true); }

  private:
    bool note(const QString& call, bool answer) {
        calls << call;
        return answer;
    }
};
