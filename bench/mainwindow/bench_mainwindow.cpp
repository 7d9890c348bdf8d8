// The program on the embedded default: time from start to its main window shown, each start in a fresh
// copy of this benchmark, then idle CPU and resident memory with the about page shown and every engine
// running. Targets: the median start within 1 s; idle under 1 % of one core (the median of several
// stretches); under 150 MB resident.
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
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"
#include "program/vexlo.h"

namespace {

constexpr int starts = 5;
constexpr int idle_stretches = 5;
constexpr int idle_stretch_seconds = 2;

void run_events_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// In a fresh copy: the program started to its main window shown.
int start_once(test_env& env) {
    if (!install_default(env))
        return 1;
    QElapsedTimer shown;
    shown.start();
    vexlo application;
    bc_w_main* w = open_main_window(application);
    if (!w)
        return 1;
    QCoreApplication::processEvents();
    child_report("start", shown.nsecsElapsed() / 1e6);
    w->ib_rightmenuexit = true;
    w->close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // As the program's main does.
    share_one_heap();
    use_headless_defaults();
    QApplication app(argc, argv);
    install_program_look();
    test_env env;
    if (mode == "--start")
        return start_once(env);

    series start;
    for (int i = 0; i < starts; ++i) {
        const std::map<std::string, double> figures = child_figures({QStringLiteral("--start")});
        if (!figures.count("start"))
            return 1;
        start.add(figures.at("start"));
    }

    if (!install_default(env))
        return 1;
    vexlo application;
    bc_w_main* opened = open_main_window(application);
    if (!opened)
        return 1;
    bc_w_main& window = *opened;
    // Let the first seconds of start-up work settle (the first tick's daily refresh), then measure quiet
    // stretches of the running program: window timer, bell, broadcast and player polls.
    run_events_for(3000);
    const series idle = cpu_share_percent(idle_stretches, idle_stretch_seconds);
    const double rss = resident_mb();

    std::printf("the program's start-up to its main window, about page shown; %d fresh starts each\n",
                starts);
    report_median("start to main window shown", start, 1000, "ms");
    std::printf("%d stretches of %d s idle\n", idle_stretches, idle_stretch_seconds);
    report_median("idle CPU of one core", idle, 1, "%");
    report_figure("resident memory", rss, 150, "MB");
    window.ib_rightmenuexit = true;
    window.close();
    return any_missed() ? 1 : 0;
}
