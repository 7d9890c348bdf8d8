/*
 * Binds the abstract speech port to the platform's speech functions by plain forwarding; it has no
 * fields, so anything the library remembers is shared by all objects of this class.
 */
#pragma once
// The real speech library (platform/speech) behind the engine's speech port.
#include "mainwindow/broadcast/speech_port.h"

class speech_library : public speech_port {
  public:
    bool tts_open(QObject* window) override;
    bool tts_setlanguage(unsigned engine) override;
    bool tts_setrate(int rate) override;
    bool tts_setvolume(int volume) override;
    bool tts_play(const QString& text) override;
    bool tts_playwavfile(const QString& path) override;
    bool tts_outwavfile(const QString& path, const QString& text) override;
    bool tts_stop() override;
    bool tts_processmessage() override;
};
