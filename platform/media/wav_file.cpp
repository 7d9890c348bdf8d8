#include "platform/media/wav_file.h"

#include <QSaveFile>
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

}  // namespace

bool write_wav_file(const QString& path, const qint16* samples, qint64 count, int sample_rate) {
    const quint64 data_bytes = quint64(count) * 2;
    // The sizes in a WAV header are 32-bit.
    if (count < 0 || sample_rate <= 0 || data_bytes > 0xffffffffULL - 36)
        return false;
    QByteArray header;
    header.append("RIFF", 4);
    put32(header, quint32(36 + data_bytes));
    header.append("WAVEfmt ", 8);
    put32(header, 16);
    put16(header, 1);  // PCM
    put16(header, 1);  // mono
    put32(header, quint32(sample_rate));
    put32(header, quint32(sample_rate) * 2);
    put16(header, 2);
    put16(header, 16);
    header.append("data", 4);
    put32(header, quint32(data_bytes));

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(header) != header.size())
        return false;
    QByteArray data(qsizetype(data_bytes), Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        qToLittleEndian(samples[i], data.data() + 2 * i);
    if (f.write(data) != data.size())
        return false;
    return f.commit();
}
