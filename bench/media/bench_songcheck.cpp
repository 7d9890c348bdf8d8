// How long a file that can't be a song holds the player: a 2 GB sparse file named like a song, from
// set_url and play to the player's media error, and the check a real song passes at every start.
// Targets: the sparse file refused within 200 ms (mpv alone probes it for about 2 s), a song's check
// under 5 ms.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/media/media_file.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/testkit/bench_report.h"

namespace {

constexpr int rounds = 5;

// Milliseconds from play to the media error, best of the rounds; negative when no error came.
double ms_to_refusal(const QString& file) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        media_player p;
        QEventLoop loop;
        bool refused = false;
        QObject::connect(&p, &media_player::mediaerror, [&] {
            refused = true;
            loop.quit();
        });
        QObject::connect(&p, &media_player::playstatechange, [&](int s) {
            if (s == media_player::playing)
                loop.quit();
        });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        p.set_url(file);
        p.controls.play();
        loop.exec();
        if (!refused)
            return -1;
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

double ms_to_check(const QString& file) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        if (check_media_file(file) != media_file::playable)
            return 1e300;
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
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
    std::printf("Files that can't be songs, best of %d\n", rounds);
    const double refusal = ms_to_refusal(sparse);
    if (refusal < 0) {
        std::printf("the 2 GB sparse file was not refused\n");
        return 1;
    }
    bool ok = report_figure("2 GB sparse \"song\": play to media error", refusal, 200, "ms");
    ok = report_figure("a song's check before it plays", ms_to_check(song), 5, "ms") && ok;
    return ok ? 0 : 1;
}
