#include "foundation/pqx_n_timing.h"

#include <cmath>

#include "platform/runtime/named_event.h"

pqx_n_timing::pqx_n_timing(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &pqx_n_timing::timer);
}

int pqx_n_timing::Start(double seconds) {
    if (!(seconds > 0))
        return -1;
    timer_.start(static_cast<int>(std::lround(seconds * 1000)));
    return 1;
}

int pqx_n_timing::Stop() {
    timer_.stop();
    return 1;
}

void pqx_n_timing::of_setobject(QObject* apo_object, const QString& as_timer) {
    ipo_object = apo_object;
    is_timer = as_timer;
}

void pqx_n_timing::timer() {
    if (in_tick_ || !ipo_object || is_timer.isEmpty())
        return;
    in_tick_ = true;
    QPointer<pqx_n_timing> self(this);
    trigger_event(ipo_object.data(), is_timer.toUtf8().constData());
    // The event may have destroyed its own timing object.
    if (self)
        in_tick_ = false;
}
