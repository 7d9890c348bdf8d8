// The program on the embedded default: time from start to its main window shown, then idle CPU and
// resident memory with the about page shown and every engine running. Targets: shown within 1 s, idle
// under 1 % of one core, under 150 MB resident.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "bench/programkit/program_kit.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/process_memory.h"
#include "platform/testkit/test_env.h"
#include "program/vexlo.h"

namespace {

constexpr int idle_seconds = 10;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void verdict(const char* what, double value, double target, const char* unit) {
    std::printf("%-34s %10.2f %s   (target < %.0f %s) %s\n", what, value, unit, target, unit,
                value < target ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    // As the program's main does.
    share_one_heap();
    use_headless_defaults();
    QApplication app(argc, argv);
    install_program_look();
    test_env env;
    if (!install_default(env))
        return 1;

    QElapsedTimer shown;
    shown.start();
    vexlo application;
    bc_w_main* opened = open_main_window(application);
    if (!opened)
        return 1;
    bc_w_main& window = *opened;
    QCoreApplication::processEvents();
    const double startup_ms = shown.nsecsElapsed() / 1e6;

    // Let the first seconds of start-up work settle (the first tick's daily refresh), then measure a quiet
    // stretch of the running program: window timer, bell, broadcast and player polls.
    QEventLoop settle;
    QTimer::singleShot(3000, &settle, &QEventLoop::quit);
    settle.exec();
    const double cpu_before = cpu_seconds();
    QElapsedTimer idle;
    idle.start();
    QEventLoop loop;
    QTimer::singleShot(idle_seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double idle_percent = 100.0 * (cpu_seconds() - cpu_before) / (idle.nsecsElapsed() / 1e9);
    const double rss = resident_mb();

    std::printf("the program's start-up to its main window, about page shown (%d s idle)\n", idle_seconds);
    verdict("start to main window shown", startup_ms, 1000, "ms");
    verdict("idle CPU of one core", idle_percent, 1, "%");
    verdict("resident memory", rss, 150, "MB");
    window.ib_rightmenuexit = true;
    window.close();
    return startup_ms < 1000 && idle_percent < 1 && rss < 150 ? 0 : 1;
}
