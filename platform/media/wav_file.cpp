/*
 * Writes audio as a header followed by little-endian samples, streamed into a QSaveFile. The
 * constructor puts down a header with zero sizes, each write appends samples and counts their
 * bytes, and commit goes back to the start with the real sizes. ok_ links these steps: once it is
 * false, later writes fail and commit discards the file.
 */
#include "platform/media/wav_file.h"

#include <QtEndian>

namespace {

void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The sizes in a WAV header are 32-bit.
constexpr quint64 most_data_bytes = 0xffffffffULL - 36;

QByteArray header(int sample_rate, quint64 data_bytes) {
    QByteArray h;
    h.append("RIFF", 4);
    // 36 is what follows this field besides the samples: 4 bytes of WAVE, 24 of the fmt chunk and
    // 8 of the data chunk's head. 100 samples give 236.
    put32(h, quint32(36 + data_bytes));
    h.append("WAVEfmt ", 8);
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, 1);  // mono
    put32(h, quint32(sample_rate));
    put32(h, quint32(sample_rate) * 2);
    put16(h, 2);
    put16(h, 16);
    h.append("data", 4);
    put32(h, quint32(data_bytes));
    return h;
}

}  // namespace

wav_writer::wav_writer(const QString& path, int sample_rate) : file_(path), rate_(sample_rate) {
    // The sizes are known at the end; the header is written again then.
    const QByteArray h = header(rate_, 0);
    ok_ = rate_ > 0 && file_.open(QIODevice::WriteOnly) && file_.write(h) == h.size();
}

bool wav_writer::write(const qint16* samples, qint64 count) {
    if (!ok_ || count < 0 || data_bytes_ + quint64(count) * 2 > most_data_bytes)
        return ok_ = false;
    QByteArray data(qsizetype(count) * 2, Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        qToLittleEndian(samples[i], data.data() + 2 * i);
    ok_ = file_.write(data) == data.size();
    data_bytes_ += quint64(count) * 2;
    return ok_;
}

bool wav_writer::commit() {
    if (!ok_) {
        file_.cancelWriting();
        return false;
    }
    const QByteArray h = header(rate_, data_bytes_);
    return file_.seek(0) && file_.write(h) == h.size() && file_.commit();
}

bool write_wav_file(const QString& path, const qint16* samples, qint64 count, int sample_rate) {
    if (count < 0 || quint64(count) * 2 > most_data_bytes)
        return false;
    wav_writer w(path, sample_rate);
    // When write fails, w goes out of scope uncommitted and the old file stays.
    return w.write(samples, count) && w.commit();
}
