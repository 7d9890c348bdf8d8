#pragma once
// Stands in for the speech library with streams that last a set time on the runtime clock's monotonic
// reading: each stream handed over sounds after the ones before it and reports one start and one end,
// through the window's posted processmessage event as the library does; tts_stop ends them all.
#include <QString>
#include <deque>
#include <functional>

#include "mainwindow/broadcast/speech_port.h"

class bc_w_main;

class scripted_speech : public speech_port {
  public:
    // Seconds a text sounds; a WAV file (the prelude) sounds wav_seconds.
    std::function<int(const QString& text)> text_seconds = [](const QString&) { return 10; };
    int wav_seconds = 3;

    // What sounds now: the text without its silence framing, "prelude" for a WAV file, "" for nothing.
    QString sounding() const;
    // Lets the streams run up to the clock's present reading.
    void run();

    bool tts_open(QObject* window) override;
    bool tts_setlanguage(unsigned) override { return true; }
    bool tts_setrate(int) override { return true; }
    bool tts_setvolume(int) override { return true; }
    bool tts_play(const QString& text) override;
    bool tts_playwavfile(const QString& path) override;
    bool tts_outwavfile(const QString&, const QString&) override { return true; }
    bool tts_stop() override;
    bool tts_processmessage() override;

  private:
    struct stream {
        int number = 0;
        QString name;
        int seconds = 0;
        qint64 ends_at = 0;  // monotonic ms, once started
        bool started = false;
    };
    void queue(const QString& name, int seconds);
    void begin(stream& s, qint64 at);
    void report(bool start, int number);

    bc_w_main* window_ = nullptr;
    std::deque<stream> streams_;
    std::deque<std::pair<bool, int>> reports_;
    int next_number_ = 1;
};
