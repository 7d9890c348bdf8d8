// The speech library's speed: from tts_play of a 200-character Chinese text to its stream start,
// and synthesis against real time.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/speech/speech_synthesizer.h"
#include "platform/speech/tts.h"

namespace {

// Counts UTF-16 units, one for each character here: the sentence has 77, so three copies make 231
// and the cut to 200 falls inside the third.
QString chinese_text() {
    const QString sentence = QStringLiteral(
        "各位同学请注意，今天下午三点在学校大礼堂举行全体师生大会，请各班班主任组织学生准时入场，"
        "保持会场安静，遵守会场纪律，会后请按顺序有序退场，谢谢大家的配合。");
    QString text;
    while (text.size() < 200)
        text += sentence;
    return text.left(200);
}

}  // namespace

// The main window's side of the notifications: it waits for the start of one stream.
class bench_window : public QObject {
    Q_OBJECT
  public:
    // Number of the stream being waited for. It starts at 0 and goes up by one before each
    // tts_play, so it matches only while the library numbers its streams 1, 2, 3 in step with
    // those calls.
    quint32 awaited = 0;
    // Borrowed from the running iteration, and null outside it, so that a late notification has no
    // destroyed loop to quit.
    QEventLoop* loop = nullptr;

    Q_INVOKABLE int ue_tts_event_processmessage(uint, int) {
        tts_processmessage();
        return 0;
    }
    Q_INVOKABLE int ue_tts_event_streamstart(uint number, int) {
        if (number == awaited && loop)
            loop->quit();
        return 0;
    }
    Q_INVOKABLE int ue_tts_event_streamend(uint, int) { return 0; }
    Q_INVOKABLE int ue_tts_event_boundary(uint, int) { return 0; }
    Q_INVOKABLE int ue_tts_event_audiolevel(uint, int) { return 0; }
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
    for (auto _ : state) {
        // Comes before the clock starts, so ending the previous text is not in the measured time.
        tts_stop();
        QEventLoop loop;
        window.loop = &loop;
        ++window.awaited;
        // Bounds the wait when no matching start arrives. With the loop as its context, a timer
        // still pending is dropped once the loop is destroyed.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        tts_play(text);
        loop.exec();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        window.loop = nullptr;
    }
    tts_close();
}
BENCHMARK(play_to_stream_start)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void synthesis_against_real_time(benchmark::State& state) {
    speech_synthesizer synth{QString()};
    if (!synth.ok()) {
        state.SkipWithError("espeak-ng is not available");
        return;
    }
    const QString text = chinese_text();
    double audio = 0;
    double spent = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto s = std::make_shared<speech_stream>(synth.sample_rate());
        synth.synthesize(s, text, {"cmn+f3", 175, 100});
        s->wait_finished();
        spent += double(t.nsecsElapsed()) / 1e9;
        // Samples over rate gives seconds of speech: 44100 samples at 22050 Hz would add 2.
        audio += double(s->samples()) / synth.sample_rate();
    }
    state.counters["audio_s"] = audio / double(state.iterations());
    // A ratio of totals, above 1 when synthesis outpaces playback: 40 s of speech made in 8 s
    // gives 5.
    state.counters["x_real_time"] = audio / spent;
}
BENCHMARK(synthesis_against_real_time)->Unit(benchmark::kMillisecond);

}  // namespace

#include "speech_bench.moc"
