/*
 * Stands in for a speech engine by giving each text or prelude a length on the runtime clock
 * instead of sound. Streams wait in a queue of which only the front one sounds, and run() ends
 * those whose time is over. Starts and ends are not told to the window directly: they are
 * collected as reports, and a queued event on the window leads to tts_processmessage(), which
 * passes them on in order.
 */
#include "program/tests/scripted_speech.h"

#include <QRegularExpression>

#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/runtime_clock.h"

bool scripted_speech::tts_open(QObject* window) {
    window_ = qobject_cast<bc_w_main*>(window);
    return window_ != nullptr;
}

QString scripted_speech::sounding() const {
    return !streams_.empty() && streams_.front().started ? streams_.front().name : QString();
}

bool scripted_speech::tts_play(const QString& text) {
    static const QRegularExpression silence(QStringLiteral("<silence msec=\"\\d+\"/>"));
    QString name = text;
    const bool framed = name.contains(silence);
    name.remove(silence);
    // The full stop is cut only from a text that held silence marks, so a text's own full stop
    // stays when it came without them.
    if (framed && name.endsWith(QLatin1Char('.')))
        name.chop(1);
    queue(name.trimmed(), text_seconds(name.trimmed()));
    return true;
}

bool scripted_speech::tts_playwavfile(const QString&) {
    queue(QStringLiteral("prelude"), wav_seconds);
    return true;
}

void scripted_speech::queue(const QString& name, int seconds) {
    streams_.push_back({.number = next_number_++, .name = name, .seconds = seconds});
    if (streams_.size() == 1)
        begin(streams_.front(), runtime_clock::monotonic_ms());
}

void scripted_speech::begin(stream& s, qint64 at) {
    s.started = true;
    s.ends_at = at + qint64(s.seconds) * 1000;
    report(true, s.number);
}

void scripted_speech::run() {
    const qint64 now = runtime_clock::monotonic_ms();
    while (!streams_.empty() && streams_.front().started && streams_.front().ends_at <= now) {
        // The next stream begins when the last one ended, not when run() was called. Two 10-second
        // lines queued at 0 end at 10 and 20, even if run() first comes at 25.
        const qint64 ended = streams_.front().ends_at;
        report(false, streams_.front().number);
        streams_.pop_front();
        if (!streams_.empty())
            begin(streams_.front(), ended);
    }
}

bool scripted_speech::tts_stop() {
    // A stream still waiting gets a start before its end, so the window receives a complete pair
    // for each number.
    for (stream& s : streams_) {
        if (!s.started)
            report(true, s.number);
        report(false, s.number);
    }
    streams_.clear();
    return true;
}

void scripted_speech::report(bool start, int number) {
    // One event passes on all the reports collected, so only the first report in an empty queue
    // posts one.
    if (reports_.empty() && window_)
        QMetaObject::invokeMethod(window_, "ue_tts_event_processmessage", Qt::QueuedConnection,
                                  Q_ARG(uint, 0), Q_ARG(int, 0));
    reports_.emplace_back(start, number);
}

bool scripted_speech::tts_processmessage() {
    while (!reports_.empty() && window_) {
        const auto [start, number] = reports_.front();
        reports_.pop_front();
        if (start)
            window_->ue_tts_event_streamstart(uint(number), 0);
        else
            window_->ue_tts_event_streamend(uint(number), 0);
    }
    return true;
}
