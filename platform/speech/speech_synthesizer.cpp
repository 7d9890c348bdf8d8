/*
 * Turns queued texts into sound on a single worker thread. synthesize() queues a job, run() takes
 * it, and speak() cuts the text into parts and hands each run of text to espeak_Synth(). During
 * that call espeak calls on_synth(), which passes samples and word boundaries to the job's stream.
 * When the stream is full its append() blocks, and so the reader's pace holds back espeak too.
 * Each job ends with finish() on its stream, even after a cancel or a failure.
 */
#include "platform/speech/speech_synthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <QFileInfo>
#include <vector>

#include "platform/speech/speech_text.h"

namespace {

struct espeak_setup {
    int rate = -1;
    QString folder;
};

// espeak-ng can be initialised only once in a process; the first caller's folder holds.
const espeak_setup& setup_espeak(const QString& data_folder) {
    static const espeak_setup setup = [&] {
        espeak_setup s;
        const QByteArray path = data_folder.toUtf8();
        s.rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 50, path.isEmpty() ? nullptr : path.constData(),
                                   espeakINITIALIZE_DONT_EXIT);
        const char* used = nullptr;
        // The folder espeak really uses is kept, so that a later synthesiser asking for another
        // one can be refused.
        espeak_Info(&used);
        s.folder = QString::fromUtf8(used ? used : "");
        return s;
    }();
    return setup;
}

// A folder that does not exist has an empty canonical path and matches nothing, not even itself.
// Links and relative paths are resolved before comparing.
bool same_folder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// One run of text being synthesised; espeak reports positions in code points of the run.
struct run_context {
    speech_stream* stream = nullptr;
    int rate = 0;
    qint64 base = 0;           // samples of the stream before the run
    int offset = 0;            // the run's place in the text
    std::vector<int> unit_at;  // UTF-16 offset in the run of each code point, then the run's length
};

// The callback finds its run here. Set only around espeak_Synth() on the worker thread, and null
// otherwise.
run_context* current_run = nullptr;

// A surrogate pair is one code point but two units: "a", a pair and "b" give 0, 1, 3, 4. A lone
// surrogate counts as a code point of its own.
std::vector<int> code_point_offsets(const QString& run) {
    std::vector<int> at;
    for (int i = 0; i < run.size(); ++i) {
        at.push_back(i);
        if (run.at(i).isHighSurrogate() && i + 1 < run.size() && run.at(i + 1).isLowSurrogate())
            ++i;
    }
    at.push_back(int(run.size()));
    return at;
}

// Returning 1 tells espeak to stop, 0 to go on. Boundaries are added before the samples because
// append() may wait for the reader, who should find the words along with their sound.
int on_synth(short* wav, int count, espeak_EVENT* events) {
    run_context* c = current_run;
    if (!c)
        return 1;
    for (const espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        // espeak also marks pauses as words of no length.
        if (e->type != espeakEVENT_WORD || e->length <= 0 || e->text_position <= 0)
            continue;
        const int points = int(c->unit_at.size()) - 1;
        // espeak counts positions from 1: position 3 with length 2 covers code points 2 and 3, so
        // first is 2 and last is 4. The bounds keep both inside unit_at, whose extra last entry
        // makes the end of the run a valid index.
        const int first = qBound(0, e->text_position - 1, points);
        const int last = qBound(first, first + e->length, points);
        // audio_position is in milliseconds from the start of the run: 500 ms at 22050 Hz is
        // sample 11025 after the base.
        c->stream->add_boundary({c->base + qint64(e->audio_position) * c->rate / 1000,
                                 c->offset + c->unit_at[first], c->unit_at[last] - c->unit_at[first]});
    }
    if (wav && count > 0)
        c->stream->append(wav, count);
    return c->stream->cancelled() ? 1 : 0;
}

bool ends_with_mark(const QString& run) {
    const QString t = run.trimmed();
    return !t.isEmpty() && t.back().isPunct();
}

}  // namespace

// Each early return leaves rate_ at -1 and starts no worker, so ok() is false and synthesize()
// fails its streams at once.
speech_synthesizer::speech_synthesizer(const QString& data_folder) {
    const espeak_setup& s = setup_espeak(data_folder);
    if (s.rate <= 0)
        return;
    if (!data_folder.isEmpty() && !same_folder(data_folder, s.folder))
        return;
    // Nothing else uses espeak yet: the worker starts below.
    if (espeak_SetVoiceByName("cmn") != EE_OK)
        return;
    espeak_SetSynthCallback(&on_synth);
    // Set before the thread starts, since the worker reads it without a lock.
    rate_ = s.rate;
    worker_ = std::thread([this] { run(); });
}

speech_synthesizer::~speech_synthesizer() {
    {
        std::lock_guard lock(m_);
        quit_ = true;
        // Cancelling wakes a worker that waits for a reader in append(). The jobs stay queued: the
        // worker still takes each one and finishes its stream, so nobody is left in
        // wait_finished().
        for (const job& j : jobs_)
            j.stream->cancel();
        if (running_)
            running_->cancel();
        cv_.notify_all();
    }
    // Joined after the lock is released, because the worker needs it to take its remaining jobs.
    if (worker_.joinable())
        worker_.join();
}

void speech_synthesizer::synthesize(std::shared_ptr<speech_stream> stream, const QString& text,
                                    const voice& v) {
    if (!ok()) {
        stream->finish(false);
        return;
    }
    std::lock_guard lock(m_);
    jobs_.push_back({std::move(stream), text, v});
    cv_.notify_all();
}

void speech_synthesizer::run() {
    for (;;) {
        job j;
        {
            std::unique_lock lock(m_);
            cv_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            // Quitting ends the loop only once the queue is empty.
            if (jobs_.empty())
                return;
            j = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the removal from the queue, so the destructor finds the
            // stream in one place or the other.
            running_ = j.stream;
        }
        // Spoken without the lock, so new texts can be queued meanwhile.
        speak(j);
        std::lock_guard lock(m_);
        running_.reset();
    }
}

void speech_synthesizer::speak(const job& j) {
    speech_stream& stream = *j.stream;
    // An unknown voice falls back to the Mandarin one that the constructor checked.
    bool ok = espeak_SetVoiceByName(j.v.name.constData()) == EE_OK || espeak_SetVoiceByName("cmn") == EE_OK;
    espeak_SetParameter(espeakRATE, j.v.words_per_minute, 0);
    espeak_SetParameter(espeakVOLUME, j.v.volume, 0);
    for (const speech_part& part : speech_parts(j.text)) {
        if (!ok || stream.cancelled())
            break;
        if (part.silence_ms >= 0) {
            stream.append_silence(qint64(part.silence_ms) * rate_ / 1000);
            continue;
        }
        QString run = j.text.mid(part.offset, part.length);
        if (run.trimmed().isEmpty())
            continue;
        // One unit replaces one unit, so the offsets still fit the original text.
        run.replace(QChar(0), QLatin1Char(' '));  // a NUL would end espeak's text early
        // The stream's length at this point is the run's base, so earlier runs and silences are
        // already counted in.
        run_context c{&stream, rate_, stream.samples(), part.offset, code_point_offsets(run)};
        const QByteArray utf8 = run.toUtf8();
        current_run = &c;
        // The size includes the terminating NUL. A run cut in mid-sentence gets no end pause, so
        // that the cut is not heard as a sentence end.
        ok = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                          espeakCHARS_UTF8 | (ends_with_mark(run) ? espeakENDPAUSE : 0), nullptr,
                          nullptr) == EE_OK;
        current_run = nullptr;
    }
    stream.finish(ok);
}
