#include "platform/runtime/runtime_clock.h"

#include <QElapsedTimer>
#include <QtGlobal>
#include <optional>

namespace {

struct clock_state {
    std::optional<QDateTime> fixed;
    qint64 offset_ms = 0;
    // The monotonic reading while the clock is fixed.
    qint64 fixed_monotonic_ms = 0;
};

// Without TZ the C library looks at /etc/localtime again at every local-time conversion, a file-system
// lookup for each date and time read from the database; named, the zone is read once. Set before main,
// while no other thread can read the environment.
[[maybe_unused]] const bool zone_read_once = [] {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    return true;
}();

// Past the boundary by this much, so that the clock read at the wake-up already shows the new period.
constexpr int boundary_lead_ms = 2;

clock_state& state() {
    static clock_state s;
    return s;
}

}  // namespace

namespace runtime_clock {

QDateTime now() {
    if (state().fixed)
        return *state().fixed;
    return QDateTime::currentDateTime().addMSecs(state().offset_ms);
}

QDate today() {
    return now().date();
}
QTime time_now() {
    return now().time();
}
int weekday() {
    return today().dayOfWeek();
}

qint64 monotonic_ms() {
    if (state().fixed)
        return state().fixed_monotonic_ms;
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

int delay_past_boundary(const QDateTime& now, int period_ms) {
    if (period_ms <= 0)
        return boundary_lead_ms;
    const int into = now.time().msecsSinceStartOfDay() % period_ms;
    return period_ms - into + boundary_lead_ms;
}

void set_fixed(const QDateTime& moment) {
    state().fixed = moment;
}

void advance(qint64 seconds) {
    advance_ms(seconds * 1000);
}

void advance_ms(qint64 ms) {
    if (!state().fixed)
        return;
    state().fixed = state().fixed->addMSecs(ms);
    state().fixed_monotonic_ms += ms;
}

void clear_fixed() {
    state().fixed.reset();
}
bool is_fixed() {
    return state().fixed.has_value();
}
void set_offset_ms(qint64 ms) {
    state().offset_ms = ms;
}

}  // namespace runtime_clock
