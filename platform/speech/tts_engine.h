#pragma once
// The engine behind the speech library's functions (tts.h): a queue of streams played one at a time
// on a media player of its own, and the notifications they raise, waiting for the window.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>

#include "platform/media/media_player.h"
#include "platform/speech/speech_synthesizer.h"

class tts_engine : public QObject {
    Q_OBJECT
  public:
    enum message : quint32 {
        processmessage = 1024,
        streamstart = 1025,
        streamend = 1026,
        boundary = 1027,
        audiolevel = 1028,
    };

    tts_engine(QObject* window, std::unique_ptr<speech_synthesizer> synthesizer);
    ~tts_engine() override;

    void set_window(QObject* window);
    bool set_language(unsigned engine);
    void set_rate(int rate);
    void set_volume(int volume);
    void play(const QString& text);
    void play_wav(const QString& path);
    bool out_wav(const QString& path, const QString& text);
    void stop();
    // Stops, and nothing more reaches the window.
    void close();
    void process_messages();
    // True while notifications are being delivered.
    bool delivering() const { return delivering_ > 0; }

  private:
    struct stream {
        quint32 number = 0;
        std::shared_ptr<speech_stream> speech;  // a text's
        QString wav;                            // a WAV file's
        int volume = 100;
        bool started = false;
        bool ended = false;  // played to its end
        size_t next_boundary = 0;
        qint64 last_window = -1;
    };

    speech_synthesizer::voice current_voice() const;
    void enqueue(stream s);
    void start_next();
    void on_state(int state);
    void finish_current();
    void follow_playback();
    double heard_position();
    void report_boundaries(stream& s, qint64 until);
    void notify(quint32 msg, quint32 wparam, qint32 lparam = 0);

    struct notification {
        quint32 msg;
        quint32 wparam;
        qint32 lparam;
    };

    QPointer<QObject> window_;
    std::unique_ptr<speech_synthesizer> synth_;
    media_player player_;
    QTimer follow_;
    // The player's position moves in steps of up to 0.1 s; between them it is carried on by the clock.
    double step_position_ = -1;
    QElapsedTimer since_step_;
    std::deque<stream> queue_;
    bool on_player_ = false;  // the front of the queue is the player's
    quint32 next_number_ = 1;
    QByteArray voice_;
    int rate_ = 0;
    int volume_ = 100;
    std::deque<notification> pending_;
    bool posted_ = false;
    int delivering_ = 0;
};
