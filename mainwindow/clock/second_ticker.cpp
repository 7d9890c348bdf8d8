/*
 * Keeps one single-shot timer going by arming it again after each expiry for the time left to the
 * next second boundary, read anew from the runtime clock, so that a late tick doesn't push back
 * the later ones.
 */
#include "mainwindow/clock/second_ticker.h"

#include <QPointer>

#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/unattended.h"

namespace {

// A wake-up this close before a boundary belongs to the coming second.
constexpr int early_ms = 100;

}  // namespace

second_ticker::second_ticker(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &second_ticker::fire);
}

void second_ticker::start() {
    running_ = true;
    timer_.start(delay_to_next_second(runtime_clock::now()));
}

void second_ticker::stop() {
    running_ = false;
    timer_.stop();
}

int second_ticker::delay_to_next_second(const QDateTime& now) {
    return runtime_clock::delay_past_boundary(now, 1000);
}

void second_ticker::fire() {
    // Woken at 07:59:59.950, it sends no tick and waits out the remaining 50 ms or so, so that
    // handlers read 08:00:00.
    const bool early = runtime_clock::now().time().msec() >= 1000 - early_ms;
    if (!early) {
        QPointer<second_ticker> self(this);
        {
            const unattended_scope nobody_waits;
            emit tick();
        }
        // A handler may have stopped or destroyed the ticker.
        if (!self || !running_)
            return;
    }
    timer_.start(delay_to_next_second(runtime_clock::now()));
}
