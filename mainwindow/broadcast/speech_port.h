#pragma once
// The speech library as the broadcasting engine calls it. The program speaks through speech_library;
// tests put a recording stand-in in its place.
#include <QString>

class QObject;

class speech_port {
  public:
    virtual ~speech_port() = default;
    virtual bool tts_open(QObject* window) = 0;
    virtual bool tts_setlanguage(unsigned engine) = 0;
    virtual bool tts_setrate(int rate) = 0;
    virtual bool tts_setvolume(int volume) = 0;
    virtual bool tts_play(const QString& text) = 0;
    virtual bool tts_playwavfile(const QString& path) = 0;
    virtual bool tts_outwavfile(const QString& path, const QString& text) = 0;
    virtual bool tts_stop() = 0;
    virtual bool tts_processmessage() = 0;
};
