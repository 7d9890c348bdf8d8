/*
 * Runs the work while a 5 ms timer on the same thread records the longest gap between its own
 * ticks.
 */
#include "platform/testkit/clock_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

clock_wait_figures clock_wait(const std::function<void()>& start, const std::function<bool()>& done) {
    QElapsedTimer since_tick, since_start;
    double worst = 0;
    int ticks = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        worst = std::max(worst, since_tick.nsecsElapsed() / 1e6);
        since_tick.restart();
        ++ticks;
    });
    probe.start();
    since_start.start();
    since_tick.start();
    start();
    while (!done() && since_start.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double shown = since_start.nsecsElapsed() / 1e6;
    // Work that blocks inside `start` can be done before the timer ever fired; waiting for one
    // more tick gets that gap measured, where `worst` would otherwise still be 0.
    for (const int then = ticks; ticks == then;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return {worst, shown};
}
