#include "platform/runtime/runtime_clock.h"

#include <optional>

namespace {

struct clock_state {
    std::optional<QDateTime> fixed;
    qint64 offset_ms = 0;
};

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

void set_fixed(const QDateTime& moment) {
    state().fixed = moment;
}

void advance(qint64 seconds) {
    advance_ms(seconds * 1000);
}

void advance_ms(qint64 ms) {
    if (state().fixed)
        state().fixed = state().fixed->addMSecs(ms);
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
