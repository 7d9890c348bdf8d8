// The speech library's speed: from tts_play of a 200-character Chinese text to its stream start,
// synthesis against real time, and how late word boundaries are reported after they sound. Each figure
// is the median of its runs. Targets: the stream starts within 300 ms, the latest word of a text is
// reported within 100 ms of sounding, and synthesis runs at least twice as fast as the speech it makes.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/runtime/runtime_paths.h"

#include "platform/speech/speech_synthesizer.h"
#include "platform/speech/tts.h"
#include "platform/testkit/bench_report.h"

namespace {

QString chinese_text() {
    const QString sentence = QStringLiteral(
        "各位同学请注意，今天下午三点在学校大礼堂举行全体师生大会，请各班班主任组织学生准时入场，"
        "保持会场安静，遵守会场纪律，会后请按顺序有序退场，谢谢大家的配合。");
    QString text;
    while (text.size() < 200)
        text += sentence;
    return text.left(200);
}

// Reads the stream to its end as a player does: a stream holds only so much unread speech, and a longer
// text is synthesised only as fast as it is taken.
void read_to_end(speech_stream& s) {
    char block[8192];
    while (s.read(block, sizeof block) > 0) {
    }
}

}  // namespace

// The main window's side of the notifications: it waits for the start (or the end) of one stream
// and notes when each word boundary arrives.
class bench_window : public QObject {
    Q_OBJECT
  public:
    quint32 awaited = 0;
    bool until_end = false;
    QEventLoop* loop = nullptr;
    QElapsedTimer clock;
    qint64 started_ns = -1;
    std::vector<std::pair<int, qint64>> boundaries;  // offset, nanoseconds after the start

    Q_INVOKABLE int ue_tts_event_processmessage(uint, int) {
        tts_processmessage();
        return 0;
    }
    Q_INVOKABLE int ue_tts_event_streamstart(uint number, int) {
        if (number != awaited)
            return 0;
        started_ns = clock.nsecsElapsed();
        if (!until_end && loop)
            loop->quit();
        return 0;
    }
    Q_INVOKABLE int ue_tts_event_streamend(uint number, int) {
        if (number == awaited && until_end && loop)
            loop->quit();
        return 0;
    }
    Q_INVOKABLE int ue_tts_event_boundary(uint offset, int) {
        if (started_ns >= 0)
            boundaries.push_back({int(offset), clock.nsecsElapsed() - started_ns});
        return 0;
    }
    Q_INVOKABLE int ue_tts_event_audiolevel(uint, int) { return 0; }

    // Plays `text` and runs the event loop until its start (or end) is reported; at most 60 s.
    void play(const QString& text) {
        QEventLoop l;
        loop = &l;
        ++awaited;
        started_ns = -1;
        boundaries.clear();
        QTimer::singleShot(60000, &l, &QEventLoop::quit);
        clock.start();
        tts_play(text);
        l.exec();
        loop = nullptr;
    }
};

namespace {

void play_to_stream_start(benchmark::State& state) {
    bench_window window;
    if (!tts_open(&window)) {
        state.SkipWithError("tts_open failed");
        return;
    }
    tts_setlanguage(1);
    const QString text = chinese_text();
    series ms;
    for (auto _ : state) {
        tts_stop();
        window.play(text);
        if (window.started_ns < 0) {
            state.SkipWithError("the stream never started");
            break;
        }
        state.SetIterationTime(double(window.started_ns) / 1e9);
        ms.add(double(window.started_ns) / 1e6);
    }
    tts_close();
    report_median("tts_play of 200 characters -> stream start", ms, 300, "ms");
}
BENCHMARK(play_to_stream_start)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void boundary_lag(benchmark::State& state) {
    // No voice registry: the library speaks with its fallback voice, which is synthesised here too to
    // learn when each word is due.
    QTemporaryDir data;
    runtime_paths::set_data_folder(data.path());
    const QString text = QStringLiteral("各位同学请注意，今天下午三点开会。");
    std::map<int, double> due;
    {
        speech_synthesizer synth{QString()};
        auto s = std::make_shared<speech_stream>(synth.sample_rate());
        synth.synthesize(s, text, {"cmn", 175, 100});
        read_to_end(*s);
        size_t next = 0;
        for (const auto& b : s->boundaries_until(s->samples(), next))
            due[b.offset] = double(b.sample) / synth.sample_rate();
    }
    bench_window window;
    window.until_end = true;
    if (!tts_open(&window)) {
        state.SkipWithError("tts_open failed");
        return;
    }
    series worst;
    double sum = 0;
    int count = 0;
    for (auto _ : state) {
        window.play(text);
        double latest = 0;
        for (const auto& [offset, ns] : window.boundaries) {
            const double lag = double(ns) / 1e9 - due[offset];
            latest = std::max(latest, lag);
            sum += lag;
            ++count;
        }
        // A text without a reported word misses.
        worst.add(window.boundaries.empty() ? 1e9 : 1000 * latest);
    }
    tts_close();
    runtime_paths::set_data_folder(QString());
    state.counters["words"] = double(count) / double(state.iterations());
    state.counters["mean_lag_ms"] = count ? 1000 * sum / count : 0;
    report_median("latest word boundary of a text, after it sounds", worst, 100, "ms");
}
BENCHMARK(boundary_lag)->Unit(benchmark::kMillisecond)->Iterations(5);

void synthesis_against_real_time(benchmark::State& state) {
    speech_synthesizer synth{QString()};
    if (!synth.ok()) {
        state.SkipWithError("espeak-ng is not available");
        return;
    }
    const QString text = chinese_text();
    series speed;
    double audio = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto s = std::make_shared<speech_stream>(synth.sample_rate());
        synth.synthesize(s, text, {"cmn+f3", 175, 100});
        read_to_end(*s);
        const double made = double(s->samples()) / synth.sample_rate();
        speed.add(made / (double(t.nsecsElapsed()) / 1e9));
        audio += made;
    }
    state.counters["audio_s"] = audio / double(state.iterations());
    report_median_floor("synthesis of the 200 characters against real time", speed, 2, "x");
}
BENCHMARK(synthesis_against_real_time)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#include "bench_speech.moc"
