#pragma once
#include <ctime>

namespace kestrum {

// Sets the clock to an absolute time; true when the clock was set.
using clock_setter = bool (*)(const timespec& moment);

// Reads a date with an optional time (the thread's locale formats, then ISO 8601) as local time and hands
// it to `set_clock`. True only when the text is a date and `set_clock` succeeded.
bool SetLocalTimeFromText(const char* text, clock_setter set_clock);

// The machine's real-time clock (needs CAP_SYS_TIME).
bool SetRealTimeClock(const timespec& moment);

}  // namespace kestrum
