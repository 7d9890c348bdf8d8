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
