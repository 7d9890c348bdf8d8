/*
 * Drives a named event from a QTimer in one of two ways. Unaligned, the timer repeats by itself
 * and expired only calls timer. Aligned, it is single-shot: expired measures its distance to the
 * next boundary, runs the event unless it woke early, and arms again.
 */
#include "foundation/pqx_n_timing.h"

#include <cmath>

#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/unattended.h"

namespace {

// An aligned wake-up this close before a boundary belongs to the coming period.
constexpr int early_ms = 100;

}  // namespace

pqx_n_timing::pqx_n_timing(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &pqx_n_timing::expired);
}

int pqx_n_timing::Start(double seconds) {
    // Negated so that NaN is refused along with zero and negative intervals.
    if (!(seconds > 0))
        return -1;
    interval_ms_ = static_cast<int>(std::lround(seconds * 1000));
    running_ = true;
    arm();
    return 1;
}

int pqx_n_timing::Stop() {
    running_ = false;
    timer_.stop();
    return 1;
}

void pqx_n_timing::arm() {
    if (!aligned_) {
        timer_.setSingleShot(false);
        timer_.start(interval_ms_);
        return;
    }
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.start(runtime_clock::delay_past_boundary(runtime_clock::now(), interval_ms_));
}

void pqx_n_timing::expired() {
    if (!aligned_) {
        timer();
        return;
    }
    // With 2000 ms, waking at 3950 leaves 50, so no event runs and the timer is armed again;
    // waking at 4010 leaves 1990 and the event runs.
    const int left = interval_ms_ - runtime_clock::now().time().msecsSinceStartOfDay() % interval_ms_;
    if (left > early_ms) {
        QPointer<pqx_n_timing> self(this);
        timer();
        // The event may have stopped, restarted or destroyed the timing object.
        if (!self || !running_ || timer_.isActive())
            return;
    }
    arm();
}

void pqx_n_timing::of_setobject(QObject* apo_object, const QString& as_timer) {
    ipo_object = apo_object;
    is_timer = as_timer;
}

void pqx_n_timing::timer() {
    // in_tick_ blocks a nested tick.
    if (in_tick_ || !ipo_object || is_timer.isEmpty())
        return;
    in_tick_ = true;
    QPointer<pqx_n_timing> self(this);
    {
        const unattended_scope nobody_waits;
        trigger_event(ipo_object.data(), is_timer.toUtf8().constData());
    }
    // The event may have destroyed its own timing object.
    if (self)
        in_tick_ = false;
}
