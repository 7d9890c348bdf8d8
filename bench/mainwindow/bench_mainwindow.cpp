// The main window: time from construction to shown, then idle CPU and resident memory with the about
// page shown. Targets: shown within 1 s, idle under 1 % of one core, under 150 MB resident.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/connection_state.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

constexpr int idle_seconds = 10;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double resident_mb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void verdict(const char* what, double value, double target, const char* unit) {
    std::printf("%-34s %10.2f %s   (target < %.0f %s) %s\n", what, value, unit, target, unit,
                value < target ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    install_font_substitutes();
    test_env env;
    if (!env.connect() ||
        !schema::install(sqlca(), password_form::hash(QStringLiteral("admin"), password_form::fastest()))) {
        std::fprintf(stderr, "database set-up failed: %s\n", qPrintable(sqlca().sqlerrtext));
        return 1;
    }
    for (const char* file : {"Broadcast.html", "voices.ini", "oem.ini", "qelsys.ini"})
        QFile::copy(QStringLiteral(TOLVANE_DATA_SOURCE "/") + QLatin1String(file),
                    runtime_paths::join_path(env.data_folder(), QLatin1String(file)));
    runtime_paths::set_data_folder(env.data_folder());
    gs_syspath = env.data_folder();
    gs_sysname = QStringLiteral("Vexlo播音专家");
    // The local about page, as an installation that is online shows it.
    set_connection_probe([](quint32& flags) {
        flags = internet_connection_lan;
        return true;
    });

    QElapsedTimer shown;
    shown.start();
    bc_w_main window;
    open_popup(&window);
    if (!QTest::qWaitForWindowExposed(&window, 5000)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    QCoreApplication::processEvents();
    const double startup_ms = shown.nsecsElapsed() / 1e6;

    // Let the first second of start-up work settle, then measure a quiet stretch.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    const double cpu_before = cpu_seconds();
    QElapsedTimer idle;
    idle.start();
    QEventLoop loop;
    QTimer::singleShot(idle_seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double idle_percent = 100.0 * (cpu_seconds() - cpu_before) / (idle.nsecsElapsed() / 1e9);
    const double rss = resident_mb();

    std::printf("main window, about page shown (%d s idle)\n", idle_seconds);
    verdict("construction to shown", startup_ms, 1000, "ms");
    verdict("idle CPU of one core", idle_percent, 1, "%");
    verdict("resident memory", rss, 150, "MB");
    window.ib_rightmenuexit = true;
    window.close();
    return 0;
}
