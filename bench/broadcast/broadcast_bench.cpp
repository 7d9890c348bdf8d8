// Figures of the broadcasting engine, each measured several times and judged by its median:
//  - the day list built from 1,000 broadcast tasks, against a plain loop that reads the same rows, expands
//    their times and sorts them with std::sort, in turns with it (target on the ratio, set from what the
//    build costs here, with room for a busy machine but not for a slower engine);
//  - a due line taken by the poll until the speech library reports its stream start (target: under
//    500 ms, so that with the poll's period of 2 s a line is spoken within 2.5 s of its minute), on the
//    real speech library with the null audio output;
//  - a poll tick that speaks a due line while another program holds the database's write lock, so that
//    the line's mark can't be written (target: the user interface held under 200 ms).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "bench/broadcast/bare_day_list.h"

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "bench/broadcast/timed_engine.h"
#include "foundation/pqx_n_timing.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/broadcast/tests/day_list_object.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/speech/voice_registry.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"

namespace {

constexpr double poll_period_ms = 2000;

QDateTime today_at(int minute) {
    return QDateTime(QDate(2024, 3, 6), QTime(minute / 60, minute % 60));
}

bool add_task(qint32 id, int begin, int end, int interval, qint32 bmid) {
    return sqlca().execute(
        QStringLiteral(
            "insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, endtime, "
            "interval, weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, weekflag7, "
            "dingflag, vsid, bmid, bcflag, timeout, tasklevel, stopflag) values "
            "(?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 0, 1, ?, 0, 30, ?, 0)"),
        {id, QStringLiteral("任务%1").arg(id),
         QStringLiteral("现在是%Time，请各位同学注意，广播任务%1。").arg(id), bind_date(QDate(2024, 1, 1)),
         bind_date(QDate(2024, 12, 31)), bind_time(today_at(begin).time()), bind_time(today_at(end).time()),
         interval, bmid, id % 5 + 1});
}

// The day list of `tasks` built `runs` times at 07:00, against the bare reading and expansion of its rows.
bool bench_day_list(bc_w_main& w, const char* what, int runs, double target) {
    fixed_clock clock(today_at(7 * 60));
    w.dw_bctask_today->retrieve();
    size_t lines = 0;
    const against_bare m = time_against_bare(
        runs, [&] { w.wf_broadcast_bclist(); },
        [&] { lines = bare_day_lines(bare_tasks(*w.dw_bctask_today, runtime_clock::weekday()), 7 * 60); }, {},
        0);
    std::printf("day list, %s: %ld tasks -> %zu lines, %ld shown\n", what, w.dw_bctask_today->rowcount(),
                lines, w.tab_b->tabpage_bc->dw_bclist->rowcount());
    return report_ratio("day list build / bare loop", m, target);
}

// Stops the broadcast and lets its end come through.
void stop_broadcast(bc_w_main& w) {
    w.wf_broadcast_stop();
    QElapsedTimer end;
    end.start();
    while (w.ib_broadcast && end.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// A due line taken by the poll until its stream start and its first word, `runs` times.
bool bench_due_line(bc_w_main& w, timed_engine& engine, qint32 bmid, int runs) {
    series ms, words;
    for (int i = 0; i < runs; ++i) {
        test_env::run_script(sqlca(), QStringLiteral("delete from bc_t_bctask"));
        const int minute = 8 * 60 + bmid * 20 + i;
        add_task(1, minute, minute, 0, bmid);
        sqlca().commit();
        fixed_clock clock(today_at(minute - 1));
        w.dw_bctask_today->retrieve();
        w.wf_broadcast_bclist();
        clock.set(today_at(minute));
        engine.started = -1;
        engine.first_word = -1;
        engine.clock.start();
        w.ue_broadcast();
        while (engine.started < 0 && engine.clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ms.add(engine.started < 0 ? 10000 : engine.started);
        while (engine.first_word < 0 && engine.clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        words.add(engine.first_word < 0 ? 10000 : engine.first_word);
        stop_broadcast(w);
    }
    std::printf("due line, background-music choice %d%s; the poll comes every %.0f ms\n", bmid,
                bmid >= 1 ? " (the stream starts with its silence)" : "", poll_period_ms);
    const bool ok = report_median("due line -> stream start", ms, 500, "ms");
    std::printf("    due line -> first word sounding: median %.1f ms, min %.1f ms, max %.1f ms\n",
                words.median(), words.min(), words.max());
    return ok;
}

// Poll ticks, each speaking a due line whose mark meets another program's write lock.
bool bench_locked_tick(bc_w_main& w, test_env& env, int runs) {
    series ms;
    for (int i = 0; i < runs; ++i) {
        test_env::run_script(sqlca(), QStringLiteral("delete from bc_t_bctask"));
        const int minute = 10 * 60 + i;
        add_task(1, minute, minute, 0, 0);
        sqlca().commit();
        fixed_clock clock(today_at(minute - 1));
        w.dw_bctask_today->retrieve();
        w.wf_broadcast_bclist();
        transaction other;
        if (!env.connect(other) || !other.execute(QStringLiteral("update bc_t_vs set vsspeed = vsspeed"))) {
            std::fprintf(stderr, "no second connection: %s\n", qPrintable(other.sqlerrtext));
            return false;
        }
        clock.set(today_at(minute));
        QElapsedTimer t;
        t.start();
        w.iuo_broadcast->timer();
        ms.add(t.nsecsElapsed() / 1e6);
        other.rollback();
        stop_broadcast(w);
    }
    return report_median("poll tick, the database locked by another program", ms, 200, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    use_headless_defaults();
    QApplication app(argc, argv);
    test_env env;
    message_box_recorder boxes;
    if (!env.connect() ||
        !schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())) ||
        !QFile::copy(QStringLiteral(TOLVANE_SOURCE_DIR "/data/voices.ini"), voice_registry::file()) ||
        !test_env::run_script(
            sqlca(), QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, "
                                    "sysflag) values (1, 'a', 1, 0, 100, 1)"))) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(sqlca().sqlerrtext));
        return 1;
    }
    gs_syspath = env.data_folder();

    bc_w_main w;
    timed_engine engine(w);
    w.install_engines(nullptr, &engine, nullptr);
    w.dw_bctask_today->set_dataobject(day_list_object());
    w.dw_bctask_today->settransobject(sqlca());

    for (qint32 id = 1; id <= 1000; ++id)
        add_task(id, 7 * 60 + id % (16 * 60), 0, 0, 0);
    sqlca().commit();
    bool ok = bench_day_list(w, "single times", 21, 7);
    test_env::run_script(sqlca(), QStringLiteral("delete from bc_t_bctask"));
    for (qint32 id = 1; id <= 1000; ++id)
        add_task(id, 8 * 60 + id % 60, 18 * 60, 30, 0);
    sqlca().commit();
    ok &= bench_day_list(w, "every 30 minutes from 08:00 to 18:00", 9, 2.7);

    w.ue_init_broadcast();
    if (!boxes.calls.empty()) {
        std::fprintf(stderr, "the speech library did not open\n");
        return 1;
    }
    w.iuo_broadcast->Stop();
    ok &= bench_due_line(w, engine, 0, 11);
    ok &= bench_due_line(w, engine, 1, 11);
    ok &= bench_locked_tick(w, env, 7);
    return ok ? 0 : 1;
}
