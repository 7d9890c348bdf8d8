#pragma once
// The one source of the time of day for the whole program. Tests fix it; nothing else reads the
// system time.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace runtime_clock {

QDateTime now();
QDate today();
QTime time_now();
// 1 Monday ... 7 Sunday.
int weekday();
// Milliseconds on a clock that setting the time of day does not move, for measuring how long
// something lasted. While the clock is fixed only advance() and advance_ms() move it.
qint64 monotonic_ms();
// Milliseconds from `now` until just after the next whole multiple of `period_ms` since midnight (for
// 1000: the next second; for 2000: the next even second), so that a timer started with it fires
// when the clock already shows the new period.
int delay_past_boundary(const QDateTime& now, int period_ms);

// Tests: a fixed moment, moved only by advance().
void set_fixed(const QDateTime& moment);
void advance(qint64 seconds);
void advance_ms(qint64 ms);
// Back to the system clock (plus the offset).
void clear_fixed();
bool is_fixed();
// Added to the system clock while not fixed.
void set_offset_ms(qint64 ms);

}  // namespace runtime_clock
