// Figures of the broadcasting pages, each against its target:
//  - the speak button pressed until the first word sounds, on the real speech library with the null audio
//    output (under 300 ms);
//  - the broadcast-task page with 10,000 tasks: the list loaded (under 200 ms) and a keystroke's filter
//    (under 50 ms).
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "foundation/bc_o_ddlb_bm.h"
#include "foundation/pqx_n_timing.h"
#include "foundation/pqx_o_slefind.h"
#include "bench/broadcast/timed_engine.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_bctask.h"
#include "pages/broadcastpages/bc_n_broadcastpages.h"
#include "pages/broadcastpages/bc_page_bc.h"
#include "platform/runtime/named_event.h"
#include "platform/speech/voice_registry.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

// Judged by the median: the first run also pays for cold caches.
void report(const char* what, const std::vector<double>& ms, double target) {
    const figures f = summary(ms);
    std::printf("%s: min %.1f ms, median %.1f ms, max %.1f ms (target: under %.0f ms) %s\n", what, f.min, f.median,
                f.max, target, f.median < target ? "ok" : "MISSED");
}

void bench_speak(bc_w_main& w, timed_engine& engine, bc_n_broadcastpages& pages, int runs) {
    tabpage_bc& page = *w.tab_b->tabpage_bc;
    page.cbx_ding->setChecked(false);
    // Choice 0: the voice itself is the first sound (other choices lead in with the background music).
    page.dw_ddlb_bm->setitem(1, QStringLiteral("bmid"), 0);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        page.mle_content->setPlainText(QStringLiteral("请各位同学注意，现在开始广播第%1条通知。").arg(i));
        engine.first_word = -1;
        engine.clock.start();
        pages.bc->cb_bc_play_clicked();
        while (engine.first_word < 0 && engine.clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ms.push_back(engine.first_word < 0 ? 10000 : engine.first_word);
        pages.bc->cb_bc_stop_clicked();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    report("speak button -> first word sounding, background-music choice 0", ms, 300);
}

void bench_task_page(bc_w_main& w, int runs) {
    for (qint32 id = 1; id <= 10000; ++id)
        sqlca().execute(
            QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                           "endtime, interval, stopflag) values (?, ?, ?, ?, ?, ?, ?, 30, ?)"),
            {id, QStringLiteral("任务%1").arg(id),
             QStringLiteral("请各位同学注意，这是第%1条广播任务的内容，内容较长以便搜索。").arg(id),
             bind_date(QDate(2024, 1, 1)), bind_date(QDate(2024, 12, 31)), bind_time(QTime(8, id % 60)),
             bind_time(QTime(18, 0)), id % 2});
    sqlca().commit();
    tabpage_bctask& page = *w.tab_b->tabpage_bctask;
    page.dp_bctask_end->setDate(QDate(2024, 3, 13));
    std::vector<double> load, filter;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        trigger_event(page.dw_bctask, "ue_retrieve");
        load.push_back(t.nsecsElapsed() / 1e6);
    }
    const long loaded = page.dw_bctask->rowcount();
    const QString typed = QStringLiteral("第1234条");
    for (int i = 0; i < runs; ++i)
        for (int n = 1; n <= typed.size(); ++n) {
            page.sle_bctask->setText(typed.left(n));
            t.start();
            page.sle_bctask->ue_enchange();
            filter.push_back(t.nsecsElapsed() / 1e6);
        }
    // What the database driver alone takes for the same rows.
    std::vector<double> bare;
    for (int i = 0; i < runs; ++i) {
        t.start();
        QSqlQuery q(sqlca().database());
        q.setForwardOnly(true);
        sql_run(q, QStringLiteral("SELECT * FROM bc_t_bctask WHERE NOT (enddate < ? OR begdate >= ?)"),
                {bind_date(QDate(2014, 6, 12)), bind_date(QDate(2024, 3, 14))});
        long n = 0;
        while (q.next()) {
            for (int c = 0; c < 22; ++c)
                (void)q.value(c);
            ++n;
        }
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("task page: %ld tasks loaded; the same rows through a bare query loop: median %.1f ms\n",
                loaded, summary(bare).median);
    report("task page with 10,000 tasks -> list loaded", load, 200);
    report("task page with 10,000 tasks -> a keystroke's filter", filter, 50);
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
        !test_env::run_script(sqlca(), QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, "
                                                      "vsvolume, sysflag) values (2, 'b', 1, 2, 100, 1)"))) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(sqlca().sqlerrtext));
        return 1;
    }
    gs_syspath = env.data_folder();
    gb_login = gb_right5 = gb_right6 = true;
    fixed_clock clock(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));

    bc_w_main w;
    timed_engine engine(w);
    w.install_engines(nullptr, &engine, nullptr);
    w.ue_init_broadcast();
    if (!boxes.calls.empty()) {
        std::fprintf(stderr, "the speech library did not open\n");
        return 1;
    }
    if (w.iuo_broadcast)
        w.iuo_broadcast->Stop();
    bc_n_broadcastpages pages(w);
    // Shown as at start-up: the pickers build themselves and load their entries.
    w.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    bench_speak(w, engine, pages, 10);
    bench_task_page(w, 5);
    return 0;
}
