// How long a file that can't be a song holds the player: a 2 GB sparse file named like a song, from
// set_url and play to the player's media error, and the check a real song passes at every start.
// Targets, on the medians of several runs: the sparse file refused within 200 ms (mpv alone probes it for
// about 2 s), a song's check under 5 ms.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/media/media_file.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/testkit/bench_report.h"

namespace {

constexpr int rounds = 7;

// Milliseconds from play to the media error in each round; empty when no error came.
series ms_to_refusal(const QString& file) {
    series ms;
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
            return {};
        ms.add(t.nsecsElapsed() / 1e6);
    }
    return ms;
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
    const series refusal = ms_to_refusal(sparse);
    if (refusal.empty()) {
        std::printf("the 2 GB sparse file was not refused\n");
        return 1;
    }
    bool ok = report_median("2 GB sparse \"song\": play to media error", refusal, 200, "ms");
    const series check = ms_to_check(song);
    if (check.empty())
        std::printf("the song did not pass its check\n");
    ok = report_median("a song's check before it plays", check, 5, "ms") && ok;
    return ok ? 0 : 1;
}
