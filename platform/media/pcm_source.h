#pragma once
// Raw audio that a media player reads as it is produced, in place of a file: signed 16-bit
// little-endian samples, channels interleaved.
#include <QtGlobal>

class pcm_source {
  public:
    virtual ~pcm_source() = default;

    virtual int sample_rate() const = 0;
    virtual int channels() const = 0;
    // Called on a player thread: up to `size` bytes, waiting until there are some; 0 at the end and
    // once cancelled.
    virtual qint64 read(char* data, qint64 size) = 0;
    // Ends reading for good; a waiting read returns at once. Any thread, never blocks.
    virtual void cancel() = 0;
};
