// What the player's volume numbers sound like: a tone is played at each volume through mpv's PCM file
// output (the sink that keeps the samples, as the null output would drop them) and its level is read
// back. Target: linear in amplitude, each level within 0.5 dB of 20·log10(volume/100) below volume 100.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"

namespace {

constexpr int rate = 44100;

quint32 le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

quint16 le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | u[1] << 8);
}

// The RMS level in dB below full scale of a WAV file of 16-bit or float samples. mpv leaves the data
// size open when it can't tell it, so the samples are read to the end of the file.
std::optional<double> level_db(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = f.readAll();
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
        return std::nullopt;
    int format = 0, bits = 0;
    qsizetype at = 12;
    while (at + 8 <= all.size()) {
        const QByteArray id = all.mid(at, 4);
        const quint32 size = le32(all.constData() + at + 4);
        if (id == "fmt " && at + 24 <= all.size()) {
            format = le16(all.constData() + at + 8);
            bits = le16(all.constData() + at + 22);
            if (format == 0xFFFE && at + 34 <= all.size())
                format = le16(all.constData() + at + 32);
        } else if (id == "data") {
            at += 8;
            break;
        }
        at += 8 + qsizetype(size);
    }
    double sum = 0;
    qint64 n = 0;
    if (format == 1 && bits == 16) {
        for (qsizetype i = at; i + 2 <= all.size(); i += 2, ++n) {
            const double s = qint16(le16(all.constData() + i)) / 32768.0;
            sum += s * s;
        }
    } else if (format == 3 && bits == 32) {
        for (qsizetype i = at; i + 4 <= all.size(); i += 4, ++n) {
            float s;
            std::memcpy(&s, all.constData() + i, 4);
            sum += double(s) * s;
        }
    } else {
        return std::nullopt;
    }
    if (n == 0 || sum <= 0)
        return std::nullopt;
    return 10.0 * std::log10(sum / double(n));
}

// Plays the file to its end at `volume` on a player of its own, whose closing writes out the dump.
bool play_through(const QString& file, int volume) {
    media_player p;
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&p, &media_player::playstatechange, [&](int s) {
        if (s == media_player::mediaended)
            ended = true;
        if (s == media_player::stopped)
            loop.quit();
    });
    QObject::connect(&p, &media_player::mediaerror, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    p.set_url(file);
    p.settings.set_volume(volume);
    p.controls.play();
    loop.exec();
    return ended;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("TOLVANE_AUDIO_OUTPUT", "pcm");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // mpv's PCM output writes "audiodump.wav" in the current folder.
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    std::vector<qint16> tone(rate * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = qint16(16000 * std::sin(2 * M_PI * 1000.0 * double(i) / rate));
    const QString file = dir.filePath(QStringLiteral("tone.wav"));
    const QString dump = dir.filePath(QStringLiteral("audiodump.wav"));
    if (!write_wav_file(file, tone.data(), qint64(tone.size()), rate)) {
        std::fprintf(stderr, "cannot write the tone\n");
        return 1;
    }

    std::printf("Player volume, a 1 kHz tone through mpv's PCM output, level against volume 100\n");
    std::optional<double> full;
    bool all_ok = true;
    for (const int volume : {100, 80, 60, 50, 40, 30, 20, 10}) {
        QFile::remove(dump);
        const bool ended = play_through(file, volume);
        const std::optional<double> level = ended ? level_db(dump) : std::nullopt;
        if (!level) {
            std::printf("volume %3d: no sound was written\n", volume);
            all_ok = false;
            continue;
        }
        if (volume == 100)
            full = level;
        if (!full)
            continue;
        const double relative = *level - *full;
        const double target = 20.0 * std::log10(volume / 100.0);
        const bool ok = std::fabs(relative - target) <= 0.5;
        all_ok = all_ok && ok;
        std::printf("volume %3d  %7.2f dBFS  %7.2f dB  (target %7.2f ±0.5)  %s\n", volume, *level, relative,
                    target, ok ? "ok" : "MISSED");
    }
    return all_ok ? 0 : 1;
}
