#pragma once
// The speech of one text as it is synthesised: mono 16-bit samples that a media player reads while
// they are still being made, the word boundaries and the audio level along them. However long the
// text, the stream holds at most `ahead_seconds` of audio not yet read: the synthesiser waits for the
// reader beyond that, and what the reader has taken is let go.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/media/pcm_source.h"

class speech_stream : public pcm_source {
  public:
    struct boundary {
        qint64 sample;  // where the word starts in the speech
        int offset;     // and where it stands in the text, in UTF-16 units
        int length;
    };
    static constexpr int level_window_ms = 50;
    static constexpr int ahead_seconds = 30;

    explicit speech_stream(int sample_rate);

    int sample_rate() const override { return rate_; }
    int channels() const override { return 1; }
    qint64 read(char* data, qint64 size) override;
    // Also tells the synthesiser to stop.
    void cancel() override;

    // The synthesiser's side.
    void append(const qint16* samples, qint64 count);
    void append_silence(qint64 count);
    void add_boundary(const boundary& b);
    // No more samples; ok false when the synthesis failed.
    void finish(bool ok);
    bool cancelled() const;

    // The listener's side.
    bool finished() const;
    // Finished without failure and without being cancelled.
    bool ok() const;
    // Only for a stream whose audio fits in what it holds ahead: a longer one waits for a reader.
    void wait_finished() const;
    // All samples made so far, read or not.
    qint64 samples() const;
    // The samples still held, from the first one the reader has not let go.
    std::vector<qint16> pcm() const;
    // Boundaries from index `next` on that start at or before `sample`; `next` moves past them.
    std::vector<boundary> boundaries_until(qint64 sample, size_t& next) const;
    // The level (0–100) of the window holding `sample`; -1 while that window is not made yet.
    int level_at(qint64 sample) const;

  private:
    void add_samples(const qint16* samples, qint64 count);

    const int rate_;
    const qint64 window_;
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::vector<qint16> pcm_;
    qint64 first_ = 0;  // the stream's number of pcm_[0]
    qint64 total_ = 0;  // samples made
    qint64 read_bytes_ = 0;
    std::vector<boundary> boundaries_;
    std::vector<int> levels_;
    double window_energy_ = 0;
    qint64 window_fill_ = 0;
    bool finished_ = false;
    bool ok_ = false;
    bool cancelled_ = false;
};
