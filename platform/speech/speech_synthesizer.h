#pragma once
// Speech synthesis by espeak-ng on one worker thread (espeak is not re-entrant): texts are
// synthesised in the order given, each into its own stream, part by part as speech_parts() cuts them,
// so that a stream's first sound is there long before its last. One at a time in a process: the
// speech library holds it while open.
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/speech/speech_stream.h"

class speech_synthesizer {
  public:
    struct voice {
        QByteArray name;  // an espeak-ng voice, e.g. "cmn+f3"
        int words_per_minute = 175;
        int volume = 100;  // espeak's scale, 100 normal
    };

    // `data_folder`: espeak-ng's data; empty for espeak's own. espeak is set up once per process.
    explicit speech_synthesizer(const QString& data_folder);
    ~speech_synthesizer();
    speech_synthesizer(const speech_synthesizer&) = delete;
    speech_synthesizer& operator=(const speech_synthesizer&) = delete;

    // False when espeak-ng or its data (the given folder, a Mandarin voice) can't be used.
    bool ok() const { return rate_ > 0; }
    int sample_rate() const { return rate_; }

    // Queues the synthesis of `text`; a cancelled stream is dropped at its next block.
    void synthesize(std::shared_ptr<speech_stream> stream, const QString& text, const voice& v);

  private:
    struct job {
        std::shared_ptr<speech_stream> stream;
        QString text;
        voice v;
    };

    void run();
    void speak(const job& j);

    int rate_ = -1;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<job> jobs_;
    std::shared_ptr<speech_stream> running_;
    bool quit_ = false;
    std::thread worker_;
};
