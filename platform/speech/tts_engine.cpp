/*
 * Plays queued texts and WAV files one after the other and turns playback into numbered
 * notifications. A text goes to the synthesizer as soon as it is queued, while the player takes
 * only the front of the queue; its state changes end that stream and start the next. During a
 * text, a timer compares the heard position with the word boundaries and levels. Notifications
 * collect in pending_ and go out only when the window, woken by one posted event, calls back into
 * process_messages.
 */
#include "platform/speech/tts_engine.h"

#include <QFileInfo>
#include <cmath>

#include "platform/media/wav_file.h"
#include "platform/runtime/named_event.h"
#include "platform/speech/voice_registry.h"

namespace {

constexpr int follow_interval_ms = 20;
// How far the position is carried on past the player's last step.
constexpr double longest_step_s = 0.2;

const char* event_name(quint32 msg) {
    switch (msg) {
        case tts_engine::streamstart:
            return "ue_tts_event_streamstart";
        case tts_engine::streamend:
            return "ue_tts_event_streamend";
        case tts_engine::boundary:
            return "ue_tts_event_boundary";
        case tts_engine::audiolevel:
            return "ue_tts_event_audiolevel";
        default:
            return "ue_tts_event_processmessage";
    }
}

// Rate -10 … 10 spans a third to three times the normal pace, as the rate scale of the voices does.
int words_per_minute(int rate) {
    // Rate 0 gives 175 and 5 gives 303. The bounds flatten the ends: -10 would give 58 and becomes
    // 80, as do -9 and -8, while 10 would give 525 and becomes 450, as does 9.
    return qBound(80, int(std::lround(175.0 * std::pow(3.0, rate / 10.0))), 450);
}

}  // namespace

tts_engine::tts_engine(QObject* window, std::unique_ptr<speech_synthesizer> synthesizer)
    : window_(window), synth_(std::move(synthesizer)) {
    follow_.setInterval(follow_interval_ms);
    follow_.setTimerType(Qt::PreciseTimer);
    connect(&follow_, &QTimer::timeout, this, &tts_engine::follow_playback);
    connect(&player_, &media_player::playstatechange, this, &tts_engine::on_state);
    // Without a registry entry the engine still needs a voice, so it falls back to espeak's
    // Mandarin.
    if (!set_language(1))
        voice_ = "cmn";
}

tts_engine::~tts_engine() {
    // After close the queue is already empty and this does nothing.
    for (const stream& s : queue_)
        if (s.speech)
            s.speech->cancel();
}

void tts_engine::set_window(QObject* window) {
    window_ = window;
}

bool tts_engine::set_language(unsigned engine) {
    const QString token = voice_registry::engine_token(engine >= 1 && engine <= 5 ? int(engine) : 1);
    const QByteArray name = voice_registry::value(token, QStringLiteral("EspeakVoice")).toUtf8();
    if (name.isEmpty())
        return false;
    voice_ = name;
    return true;
}

void tts_engine::set_rate(int rate) {
    rate_ = qBound(-10, rate, 10);
}

void tts_engine::set_volume(int volume) {
    volume_ = qBound(0, volume, 100);
}

speech_synthesizer::voice tts_engine::current_voice() const {
    return {voice_, words_per_minute(rate_), volume_};
}

void tts_engine::play(const QString& text) {
    stream s;
    s.speech = std::make_shared<speech_stream>(synth_->sample_rate());
    // Voice, pace and volume are copied here, so later settings leave this text alone.
    synth_->synthesize(s.speech, text, current_voice());
    enqueue(std::move(s));
}

void tts_engine::play_wav(const QString& path) {
    stream s;
    s.wav = path;
    // Kept with the stream, because the volume may change before the file's turn comes. Whether
    // the file exists is also looked at only then.
    s.volume = volume_;
    enqueue(std::move(s));
}

void tts_engine::enqueue(stream s) {
    s.number = next_number_++;
    queue_.push_back(std::move(s));
    start_next();
}

bool tts_engine::out_wav(const QString& path, const QString& text) {
    auto speech = std::make_shared<speech_stream>(synth_->sample_rate());
    synth_->synthesize(speech, text, current_voice());
    // Read as it is made: the stream holds only so much ahead of its reader.
    wav_writer out(path, synth_->sample_rate());
    std::vector<qint16> block(4096);
    for (;;) {
        // Asks for 8192 bytes, 4096 samples; the answer is in bytes too, hence n / 2 below.
        const qint64 n = speech->read(reinterpret_cast<char*>(block.data()), qint64(block.size()) * 2);
        if (n <= 0)
            break;
        out.write(block.data(), n / 2);
    }
    speech->wait_finished();
    // The success of the synthesis is known only after wait_finished. If it failed, commit is not
    // called.
    return speech->ok() && out.commit();
}

void tts_engine::start_next() {
    while (!on_player_ && !queue_.empty()) {
        stream& s = queue_.front();
        if (s.speech) {
            player_.set_source(s.speech);
            // The samples of a text already carry its volume; setting it here too would apply it
            // twice.
            player_.settings.set_volume(100);
        } else if (QFileInfo(s.wav).isFile()) {
            player_.set_url(s.wav);
            player_.settings.set_volume(s.volume);
        } else {
            // The loop goes on to the next stream, since no player state will come for this one.
            notify(streamstart, s.number);
            notify(streamend, s.number);
            queue_.pop_front();
            continue;
        }
        player_.settings.set_playcount(1);
        // Set before play, because on_state ignores states while it is false.
        on_player_ = true;
        player_.controls.play();
    }
}

void tts_engine::on_state(int state) {
    if (!on_player_)
        return;  // a stream already ended by tts_stop
    stream& s = queue_.front();
    switch (state) {
        case media_player::playing:
            // Playing can be reported more than once for a stream; its start must not be.
            if (s.started)
                break;
            s.started = true;
            notify(streamstart, s.number);
            if (s.speech) {
                // No real position equals -1, so the first look restarts the clock instead of
                // using the last stream's.
                step_position_ = -1;
                follow_.start();
                follow_playback();
            }
            break;
        case media_player::mediaended:
            // Only marks the stream; the stopped state that follows finishes it. Without the mark,
            // finish_current leaves out the remaining words.
            s.ended = true;
            break;
        case media_player::stopped:
            finish_current();
            break;
        default:
            break;
    }
}

void tts_engine::finish_current() {
    stream& s = queue_.front();
    // A file the player could not play stops without having played, and its start is made up for
    // here.
    if (!s.started)
        notify(streamstart, s.number);
    // Words the last look at the position came too early for were heard all the same.
    if (s.ended && s.speech)
        report_boundaries(s, s.speech->samples());
    notify(streamend, s.number);
    // s refers to the front element and is gone after this. The flag and the timer are reset
    // before start_next, which does nothing while on_player_ is set and may start the timer anew.
    queue_.pop_front();
    on_player_ = false;
    follow_.stop();
    start_next();
}

void tts_engine::follow_playback() {
    if (!on_player_)
        return;
    stream& s = queue_.front();
    if (!s.speech || !s.started)
        return;
    const qint64 sample = qint64(heard_position() * synth_->sample_rate());
    report_boundaries(s, sample);
    // Numbers the level windows: at 22050 Hz, 1.5 s is sample 33075, and with windows of 50 ms
    // that is window 30. Several ticks fall into one window, and only the first with a level
    // reports it.
    const qint64 window = sample * 1000 / (qint64(synth_->sample_rate()) * speech_stream::level_window_ms);
    if (window == s.last_window)
        return;
    const int level = s.speech->level_at(sample);
    // last_window stays as it was, so the next tick asks again.
    if (level < 0)
        return;
    s.last_window = window;
    notify(audiolevel, quint32(level));
}

double tts_engine::heard_position() {
    const double step = player_.controls.currentposition();
    if (step != step_position_) {
        step_position_ = step;
        since_step_.start();
    }
    // With the last step at 1.0 s and 60 ms gone this gives 1.06 s; if the player stalls, it halts
    // at 1.2 s instead of running ahead of the sound.
    return step + qMin(since_step_.elapsed() / 1000.0, longest_step_s);
}

void tts_engine::report_boundaries(stream& s, qint64 until) {
    // next_boundary carries on from call to call, so a word reported while following is not
    // reported again at the end.
    for (const auto& b : s.speech->boundaries_until(until, s.next_boundary))
        notify(boundary, quint32(b.offset), qint32(b.length));
}

void tts_engine::stop() {
    for (const stream& s : queue_)
        if (s.speech)
            s.speech->cancel();
    if (on_player_) {
        // Cleared before the player is stopped, so that its stopped state finds nothing to finish.
        // Otherwise the stream would end twice and the next one would start.
        on_player_ = false;
        player_.controls.stop();
    }
    follow_.stop();
    for (const stream& s : queue_) {
        if (!s.started)
            notify(streamstart, s.number);
        notify(streamend, s.number);
    }
    queue_.clear();
}

void tts_engine::close() {
    stop();
    // The engine itself may outlive this call (closed by its own handler); espeak must not, or a
    // library opened again at once would run a second worker on it.
    synth_.reset();
    // Comes after stop, which has just added starts and ends. It also ends the loop of a
    // process_messages that is still running.
    pending_.clear();
    window_ = nullptr;
}

void tts_engine::notify(quint32 msg, quint32 wparam, qint32 lparam) {
    pending_.push_back({msg, wparam, lparam});
    // One posted event serves all that wait; a failed post leaves posted_ false, so the next
    // notification tries again.
    if (posted_ || !window_)
        return;
    posted_ = post_event(window_.data(), event_name(processmessage), quint32(0), qint32(0)) == 1;
}

void tts_engine::process_messages() {
    // Reset first, so that what handlers add during the loop can post a new event.
    posted_ = false;
    // A handler may leave this engine deleted; after that not even delivering_ may be touched.
    QPointer<tts_engine> alive(this);
    ++delivering_;
    while (!pending_.empty()) {
        const notification n = pending_.front();
        // Copied and removed before the handler runs, so a nested call delivers the following ones
        // and not this one again.
        pending_.pop_front();
        if (window_)
            trigger_event(window_.data(), event_name(n.msg), n.wparam, n.lparam);
        if (!alive)
            return;
    }
    --delivering_;
}
