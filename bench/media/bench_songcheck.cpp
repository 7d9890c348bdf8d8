// How long a file that can't be a song holds the player: a 2 GB sparse file named like a song, from
// set_url and play to the player's media error, in turns with the bare form of the same look (libavformat
// asked once about the file's first megabyte, the most a song's check reads); and the check a real song
// passes at every start. Targets: the refusal within a ratio of the bare look, set from what it costs
// here, with room for a busy machine but not for a slower check (mpv alone probes such a file for about
// 2 s); the median check of a song under 5 ms.
extern "C" {
#include <libavformat/avformat.h>
}

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/media/media_file.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/testkit/bench_report.h"

namespace {

constexpr int rounds = 7;

// Play to the media error on a player of its own, against the bare look; empty when no error came.
against_bare ms_to_refusal(const QString& file) {
    std::unique_ptr<media_player> p;
    bool refused = true;
    const against_bare m = time_against_bare(
        rounds,
        [&] {
            QEventLoop loop;
            bool error = false;
            QObject::connect(p.get(), &media_player::mediaerror, [&] {
                error = true;
                loop.quit();
            });
            QObject::connect(p.get(), &media_player::playstatechange, [&](int s) {
                if (s == media_player::playing)
                    loop.quit();
            });
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            p->set_url(file);
            p->controls.play();
            loop.exec();
            refused = refused && error;
        },
        [&] {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                return;
            QByteArray head = f.read(1024 * 1024);
            const int size = int(head.size());
            head.append(QByteArray(AVPROBE_PADDING_SIZE, '\0'));
            AVProbeData probe{};
            probe.filename = "song.mp3";
            probe.buf = reinterpret_cast<unsigned char*>(head.data());
            probe.buf_size = size;
            int score = 0;
            av_probe_input_format2(&probe, 1, &score);
        },
        [&] { p = std::make_unique<media_player>(); });
    if (!refused)
        return {};
    return m;
}

series ms_to_check(const QString& file) {
    bool playable = true;
    series ms =
        time_ms(rounds, [&] { playable = playable && check_media_file(file) == media_file::playable; });
    if (!playable)
        return {};
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("TOLVANE_AUDIO_OUTPUT"))
        qputenv("TOLVANE_AUDIO_OUTPUT", "null");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString sparse = dir.filePath(QStringLiteral("空洞.mp3"));
    const QString song = dir.filePath(QStringLiteral("song.wav"));
    {
        QFile f(sparse);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(2) << 30)) {
            std::fprintf(stderr, "cannot make the sparse file\n");
            return 1;
        }
    }
    std::vector<qint16> tone(44100 * 5);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = qint16(8000 * std::sin(double(i) * 0.05));
    if (!write_wav_file(song, tone.data(), qint64(tone.size()), 44100)) {
        std::fprintf(stderr, "cannot write the song\n");
        return 1;
    }
    std::printf("Files that can't be songs, %d runs each\n", rounds);
    const against_bare refusal = ms_to_refusal(sparse);
    if (refusal.ratio.empty()) {
        std::printf("the 2 GB sparse file was not refused\n");
        return 1;
    }
    bool ok = report_ratio("2 GB sparse \"song\": play to media error / bare look", refusal, 3);
    const series check = ms_to_check(song);
    if (check.empty())
        std::printf("the song did not pass its check\n");
    ok = report_median("a song's check before it plays", check, 5, "ms") && ok;
    return ok ? 0 : 1;
}
