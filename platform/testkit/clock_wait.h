#pragma once
// How long the one-second clock would have waited at worst while some work ran: the longest stretch in
// which the user-interface thread served none of its timers.
#include <functional>

struct clock_wait_figures {
    double held_ms = 0;  // the longest stretch without a timer served
    double done_ms = 0;  // from the start of the work until `done` held
};

// Runs `start`, then the event loop until `done` holds (20 s at most), with a 5 ms timer watching; the
// stretch up to the first tick after the work counts too.
clock_wait_figures clock_wait(const std::function<void()>& start, const std::function<bool()>& done);
