// How soon a bell sounds after its minute begins, also while another program holds an exclusive lock
// on the database, and what the idle ticks cost. The engine runs on its own timers in real time; the
// runtime clock is moved ahead before each bell so that its minute comes within a few seconds. The bells
// are the installation's own sound files. Each figure is the median of its bells or stretches; the
// slowest bell is shown beside it.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/clock/bc_n_clock.h"
#include "mainwindow/clock/tests/recording_engines.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"

namespace {

constexpr int bells = 20;
constexpr double latency_target_ms = 100;
constexpr double locked_latency_target_ms = 50;
constexpr int idle_stretches = 6;
constexpr int idle_stretch_seconds = 5;
constexpr double idle_target_percent = 1;

qint64 clock_offset_ms = 0;

// Moves the runtime clock so that it shows `moment` now.
void show_clock_at(const QDateTime& moment) {
    runtime_clock::set_offset_ms(0);
    clock_offset_ms = QDateTime::currentDateTime().msecsTo(moment);
    runtime_clock::set_offset_ms(clock_offset_ms);
}

// Moves the runtime clock ahead by whole seconds, to at most one second short of `moment`: the seconds
// keep their phase, so the engine's timers need no news of the jump.
void jump_clock_to(const QDateTime& moment) {
    clock_offset_ms += runtime_clock::now().msecsTo(moment) / 1000 * 1000;
    runtime_clock::set_offset_ms(clock_offset_ms);
}

QDateTime minute_start(const QDateTime& moment) {
    return QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

void run_events_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool copy_installation_file(const QString& name, const QString& data) {
    const QString from = QStringLiteral(TOLVANE_DATA_DIR) + QLatin1Char('/') + name;
    const QString to = data + QLatin1Char('/') + name;
    QFile::remove(to);
    return QFile::copy(from, to);
}

}  // namespace

int main(int argc, char** argv) {
    use_headless_defaults();
    QApplication app(argc, argv);
    test_env env;
    transaction& t = sqlca();
    if (!env.connect(t) ||
        !schema::install(t, password_form::hash(QStringLiteral("x"), password_form::fastest()))) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(t.sqlerrtext));
        return 1;
    }
    gs_syspath = env.data_folder();
    QDir(gs_syspath).mkpath(QStringLiteral("Music"));
    for (const char* name : {"Music/连续铃声.MP3", "Music/间隙铃声.MP3", "oem.ini"})
        if (!copy_installation_file(QString::fromUtf8(name), gs_syspath)) {
            std::fprintf(stderr, "the installation's %s is missing under %s\n", name, TOLVANE_DATA_DIR);
            return 1;
        }

    // A bell every minute from 08:00, both types in turn, and a full day of other bells never due here.
    const QDateTime first(QDate(2026, 3, 2), QTime(8, 0));
    for (int i = 0; i < 3 * bells + 40; ++i) {
        const QTime at = i < 3 * bells ? first.time().addSecs(60 * i) : QTime(13, 0).addSecs(60 * i);
        t.execute(
            QStringLiteral("insert into bc_t_lingtask (taskid, taskname, lingtype, tasktime, week1flag, "
                           "week2flag, week3flag, week4flag, week5flag, week6flag, week7flag) "
                           "values (?, 'bell', ?, ?, 1, 1, 1, 1, 1, 1, 1)"),
            {i + 1, i % 2, bind_time(at)});
    }
    t.commit();

    bc_w_main w;
    bc_n_clock engine(w);
    recording_engines others(w);
    w.install_engines(&engine, &others, &others);
    w.ib_lingtask = true;

    double latency_ms = 0;
    bool waiting = false;
    QEventLoop rung;
    QObject::connect(w.ole_ling, &media_player::playstatechange, [&](int state) {
        if (state != media_player::playing || !waiting || !w.ib_ling)
            return;
        waiting = false;
        latency_ms = double(minute_start(runtime_clock::now()).msecsTo(runtime_clock::now()));
        rung.quit();
    });

    show_clock_at(first.addMSecs(-1500));
    w.window_timer()->start(1000);
    engine.ue_init_ling();

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &rung, &QEventLoop::quit);
    // Rings `bells` bells from bell `from` on, the clock set `lead_ms` before each one's minute (up to a
    // second more when `whole_seconds`); false when one never played.
    const auto run = [&](int from, int lead_ms, series& latencies, bool whole_seconds = false) {
        for (int i = from; i < from + bells; ++i) {
            const QDateTime minute = first.addSecs(60 * i);
            if (whole_seconds) {
                jump_clock_to(minute.addMSecs(-lead_ms));
            } else {
                show_clock_at(minute.addMSecs(-lead_ms));
                // The jump of the runtime clock, as the watch of the system clock would tell it.
                engine.time_changed();
            }
            waiting = true;
            deadline.start(5000);
            rung.exec();
            deadline.stop();
            if (waiting) {
                std::fprintf(stderr, "bell %d never played\n", i + 1);
                return false;
            }
            latencies.add(latency_ms);
            w.wf_ling_stop();
            run_events_for(100);
        }
        return true;
    };

    series ready, cold;
    // With a tick in the minute before, the player is made ready; without one it starts cold.
    if (!run(0, 1500, ready) || !run(bells, 500, cold))
        return 1;
    std::printf("bells %d each, the clock set 1.5 s before the minute (the player made ready)\n", bells);
    report_median("minute boundary -> bell playing", ready, latency_target_ms, "ms");
    std::printf("    for comparison, a bell player not made ready: median %.1f ms, max %.1f ms\n",
                cold.median(), cold.max());

    // Another program takes an exclusive lock on the database and keeps it: every statement of a tick
    // waits for it and fails. The day's lists were loaded before.
    series locked;
    {
        transaction other;
        if (!env.connect(other) || !other.execute(QStringLiteral("pragma locking_mode = exclusive")) ||
            !other.execute(QStringLiteral("update bc_t_parm set parmvalue = parmvalue")) || !other.commit()) {
            std::fprintf(stderr, "no exclusive lock: %s\n", qPrintable(other.sqlerrtext));
            return 1;
        }
        if (!run(2 * bells, 1500, locked, true))
            return 1;
    }
    report_median("the same, another program holding an exclusive lock", locked, locked_latency_target_ms,
                  "ms");

    // Idle: working time, bells on, none due; the window timer and the bell tick run once a second.
    show_clock_at(QDateTime(first.date(), QTime(11, 0)));
    engine.time_changed();
    run_events_for(1500);
    const series percent = cpu_share_percent(idle_stretches, idle_stretch_seconds);
    std::printf("idle: working time, bells on, none due, %d stretches of %d s\n", idle_stretches,
                idle_stretch_seconds);
    report_median("idle ticks, share of a core", percent, idle_target_percent, "%");
    return any_missed() ? 1 : 0;
}
