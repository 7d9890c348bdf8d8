#include "platform/media/media_file.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 first_probe = 16 * 1024;
constexpr qint64 last_probe = 1024 * 1024;
// The lowest score at which mpv takes a format (its allowance for MP3 files with large tags).
constexpr int accepted_score = AVPROBE_SCORE_MAX / 4 - 1;

}  // namespace

media_file check_media_file(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return media_file::missing;
    // Checked before opening: a pipe would hold the open until someone writes to it.
    if (!info.isFile())
        return media_file::not_a_file;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return media_file::unreadable;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    QByteArray head;
    for (qint64 size = first_probe;; size *= 2) {
        head += file.read(size - head.size());
        if (head.isEmpty())
            return media_file::not_media;
        // The probe reads into a padding of zeros behind the data.
        QByteArray padded = head + QByteArray(AVPROBE_PADDING_SIZE, '\0');
        AVProbeData probe{};
        probe.filename = name.constData();
        probe.buf = reinterpret_cast<unsigned char*>(padded.data());
        probe.buf_size = int(head.size());
        int score = 0;
        if (av_probe_input_format2(&probe, 1, &score) && score >= accepted_score)
            return media_file::playable;
        // The whole file was looked at, or as much as any song needs.
        if (head.size() < size || size >= last_probe)
            return media_file::not_media;
    }
}
