// How long a player takes from being given a local file to playing it, reported as the median.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/testkit/bench_report.h"

namespace {

// The file lives inside `dir` and goes when that is destroyed, so the caller keeps `dir` alive
// while the path is in use.
QString tone_file(const QTemporaryDir& dir) {
    std::vector<qint16> s(44100 * 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(8000 * std::sin(double(i) * 0.05));
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    write_wav_file(path, s.data(), qint64(s.size()), 44100);
    return path;
}

// Runs the event loop until the player reports `state` (at most 5 s).
bool wait_for_state(media_player& p, int state) {
    QEventLoop loop;
    bool reached = false;
    // Only changes signalled after this connect count, so call this straight after play().
    auto c = QObject::connect(&p, &media_player::playstatechange, [&](int s) {
        if (s != state)
            return;
        reached = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // The lambda holds references to this call's locals, and the player outlives them.
    QObject::disconnect(c);
    return reached;
}

// One player serves all rounds, so its construction stays outside the timings.
void url_to_playing(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = tone_file(dir);
    media_player p;
    series ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        p.set_url(file);
        p.controls.play();
        if (!wait_for_state(p, media_player::playing)) {
            state.SkipWithError("the player never played");
            break;
        }
        // Manual time is in seconds, the series in milliseconds: 25,000,000 ns gives 0.025 and 25.
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        ms.add(double(t.nsecsElapsed()) / 1e6);
        // Stopping comes after the clock is read, so it costs the figure nothing, and the next
        // round must reach playing anew.
        p.controls.stop();
    }
    // Empty when the first round already failed.
    if (!ms.empty())
        std::printf("set_url -> playing: median %.2f ms, min %.2f ms, max %.2f ms\n", ms.median(), ms.min(),
                    ms.max());
}
BENCHMARK(url_to_playing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
