/*
 * A bounded buffer between a synthesiser thread, which appends samples, and a reader, which takes
 * them as bytes. append() waits while the reader is too far behind, and read() waits until there
 * are samples, the end or a cancel. One mutex guards all the changing state and one condition
 * variable wakes both sides. Positions count from the start of the stream, so first_ is needed to
 * find a sample in the buffer once its front has been dropped.
 */
#include "platform/speech/speech_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Loud speech has an RMS of about a quarter of full scale.
int level_of(double energy, qint64 count) {
    if (count <= 0)
        return 0;
    const double rms = std::sqrt(energy / double(count));
    // An RMS of 2048 gives 25; 8192 and above give 100.
    return std::min(100, int(std::lround(rms * 100.0 / 8192.0)));
}

}  // namespace

// At 8000 Hz a window is 400 samples. The minimum of 1 keeps level_at() from dividing by zero at
// very low rates.
speech_stream::speech_stream(int sample_rate)
    : rate_(sample_rate), window_(qMax<qint64>(1, qint64(sample_rate) * level_window_ms / 1000)) {}

// Sizes are in bytes, two to a sample. May return less than asked for; 0 means cancelled, or
// finished with everything read.
qint64 speech_stream::read(char* data, qint64 size) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return cancelled_ || finished_ || read_bytes_ < total_ * 2; });
    if (cancelled_)
        return 0;
    const qint64 n = std::min(size, total_ * 2 - read_bytes_);
    std::memcpy(data, reinterpret_cast<const char*>(pcm_.data()) + (read_bytes_ - first_ * 2), size_t(n));
    read_bytes_ += n;
    // Let go of what was read once it is a second's worth, so that the buffer moves rarely.
    const qint64 taken = read_bytes_ / 2 - first_;
    if (taken >= rate_) {
        pcm_.erase(pcm_.begin(), pcm_.begin() + taken);
        first_ += taken;
    }
    // The reader's progress makes room for an append() that is waiting.
    cv_.notify_all();
    return n;
}

void speech_stream::cancel() {
    std::lock_guard lock(m_);
    cancelled_ = true;
    cv_.notify_all();
}

// The caller holds the lock. Null samples stand for silence, which counts towards the levels like
// any other sound.
void speech_stream::add_samples(const qint16* samples, qint64 count) {
    for (qint64 i = 0; i < count; ++i) {
        const qint16 s = samples ? samples[i] : 0;
        pcm_.push_back(s);
        ++total_;
        window_energy_ += double(s) * double(s);
        if (++window_fill_ == window_) {
            levels_.push_back(level_of(window_energy_, window_fill_));
            window_energy_ = 0;
            window_fill_ = 0;
        }
    }
}

void speech_stream::append(const qint16* samples, qint64 count) {
    std::unique_lock lock(m_);
    const qint64 ahead = qint64(rate_) * ahead_seconds;
    while (count > 0 && !cancelled_) {
        cv_.wait(lock, [&] { return cancelled_ || total_ - read_bytes_ / 2 < ahead; });
        if (cancelled_)
            break;
        // Takes only what fits, so a large block goes in piece by piece. At 8000 Hz the limit is
        // 240000 samples: with 239000 unread, a block of 2000 puts in 1000 and waits with the
        // rest. A cancel drops what is left.
        const qint64 n = std::min(count, ahead - (total_ - read_bytes_ / 2));
        add_samples(samples, n);
        if (samples)
            samples += n;
        count -= n;
        cv_.notify_all();
    }
}

void speech_stream::append_silence(qint64 count) {
    append(nullptr, count);
}

void speech_stream::add_boundary(const boundary& b) {
    std::lock_guard lock(m_);
    boundaries_.push_back(b);
}

void speech_stream::finish(bool ok) {
    std::lock_guard lock(m_);
    // The last window is usually cut short; its level is averaged over the samples it did get.
    if (window_fill_ > 0)
        levels_.push_back(level_of(window_energy_, window_fill_));
    window_energy_ = 0;
    window_fill_ = 0;
    finished_ = true;
    ok_ = ok;
    cv_.notify_all();
}

bool speech_stream::cancelled() const {
    std::lock_guard lock(m_);
    return cancelled_;
}

bool speech_stream::finished() const {
    std::lock_guard lock(m_);
    return finished_;
}

bool speech_stream::ok() const {
    std::lock_guard lock(m_);
    return finished_ && ok_ && !cancelled_;
}

// A cancel alone does not end this wait: the synthesiser's side must still call finish().
void speech_stream::wait_finished() const {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return finished_; });
}

qint64 speech_stream::samples() const {
    std::lock_guard lock(m_);
    return total_;
}

std::vector<qint16> speech_stream::pcm() const {
    std::lock_guard lock(m_);
    return pcm_;
}

// Stops at the first boundary past `sample`, so it relies on boundaries being added in rising
// order. The caller keeps `next` between calls.
std::vector<speech_stream::boundary> speech_stream::boundaries_until(qint64 sample, size_t& next) const {
    std::lock_guard lock(m_);
    std::vector<boundary> out;
    while (next < boundaries_.size() && boundaries_[next].sample <= sample)
        out.push_back(boundaries_[next++]);
    return out;
}

int speech_stream::level_at(qint64 sample) const {
    std::lock_guard lock(m_);
    const qint64 w = sample / window_;
    return w >= 0 && w < qint64(levels_.size()) ? levels_[size_t(w)] : -1;
}
