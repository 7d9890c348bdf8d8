// Figures of the broadcasting pages, each against its target. Figures that follow the machine's speed
// are medians of several runs and, where a bare baseline exists, ratios against it measured in the same
// run, so that a busy machine moves both alike:
//  - the speak button pressed until the first word sounds, on the real speech library with the null audio
//    output (under 300 ms);
//  - the broadcast-task page with 10,000 tasks, opened by its tab as a person opens it: the longest the
//    one-second clock waits meanwhile (under 200 ms), the list whole against the same rows read by a bare
//    query loop, and a keystroke's filter against a bare loop over the same texts.
#include <QApplication>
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
#include "bench/broadcast/timed_engine.h"
#include "foundation/bc_o_ddlb_bm.h"
#include "foundation/pqx_o_slefind.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_bctask.h"
#include "pages/broadcastpages/bc_n_broadcastpages.h"
#include "pages/broadcastpages/bc_page_bc.h"
#include "pages/frame/bc_n_tabs.h"
#include "platform/speech/voice_registry.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/clock_wait.h"
#include "platform/testkit/test_env.h"

namespace {

constexpr int tasks = 10000;

bool bench_speak(bc_w_main& w, timed_engine& engine, bc_n_broadcastpages& pages, int runs) {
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
    return report_figure("speak button -> first word, music choice 0 (median)", median(ms), 300, "ms");
}

bool bench_task_page(bc_w_main& w, int runs) {
    for (qint32 id = 1; id <= tasks; ++id)
        sqlca().execute(
            QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                           "endtime, interval, stopflag) values (?, ?, ?, ?, ?, ?, ?, 30, ?)"),
            {id, QStringLiteral("任务%1").arg(id),
             QStringLiteral("请各位同学注意，这是第%1条广播任务的内容，内容较长以便搜索。").arg(id),
             bind_date(QDate(2024, 1, 1)), bind_date(QDate(2024, 12, 31)), bind_time(QTime(8, id % 60)),
             bind_time(QTime(18, 0)), id % 2});
    sqlca().commit();
    tabpage_bctask& page = *w.tab_b->tabpage_bctask;
    bc_n_tabs tabs(w);

    // The machine's own: the longest wait of the clock with nothing to do.
    QElapsedTimer t;
    t.start();
    const clock_wait_figures idle = clock_wait([] {}, [&] { return t.elapsed() >= 500; });

    std::vector<double> held, whole, bare;
    long loaded = 0;
    for (int i = 0; i < runs; ++i) {
        w.tab_b->SelectTab(1);
        QApplication::processEvents();
        const clock_wait_figures opened =
            clock_wait([&] { w.tab_b->SelectTab(2); }, [&] { return page.dw_bctask->rowcount() == tasks; });
        held.push_back(opened.held_ms);
        whole.push_back(opened.done_ms);
        loaded = page.dw_bctask->rowcount();

        // What the database driver alone takes for the same rows.
        t.start();
        QSqlQuery q(sqlca().database());
        q.setForwardOnly(true);
        sql_run(q, QStringLiteral("SELECT * FROM bc_t_bctask WHERE NOT (enddate < ? OR begdate >= ?)"),
                {bind_date(page.dp_bctask_beg->date()), bind_date(page.dp_bctask_end->date().addDays(1))});
        while (q.next())
            for (int c = 0; c < 22; ++c)
                (void)q.value(c);
        bare.push_back(t.nsecsElapsed() / 1e6);
    }

    // A keystroke's filter, and a bare loop looking for the same text in the same rows.
    QStringList contents;
    for (long r = 1; r <= page.dw_bctask->rowcount(); ++r)
        contents << page.dw_bctask->getitemstring(r, QStringLiteral("content")).value_or(QString());
    const QString typed = QStringLiteral("第1234条");
    std::vector<double> filter, search;
    long found = 0;
    for (int i = 0; i < runs; ++i)
        for (int n = 1; n <= typed.size(); ++n) {
            page.sle_bctask->setText(typed.left(n));
            t.start();
            page.sle_bctask->ue_enchange();
            filter.push_back(t.nsecsElapsed() / 1e6);
            t.start();
            found = 0;
            for (const QString& c : contents)
                found += c.contains(typed.left(n)) ? 1 : 0;
            search.push_back(t.nsecsElapsed() / 1e6);
        }
    const bool filtered = page.dw_bctask->rowcount() == found;
    page.sle_bctask->clear();
    page.sle_bctask->ue_enchange();

    std::printf("Broadcast-task page, %d tasks (%ld listed), opened by its tab %d times\n", tasks, loaded,
                runs);
    std::printf("%-52s %10.2f ms, max %.2f ms; with nothing to do: %.2f ms\n",
                "  the clock's longest wait: median", median(held),
                *std::max_element(held.begin(), held.end()), idle.held_ms);
    std::printf("%-52s %10.2f ms; the same rows by a bare query loop %.2f ms\n",
                "  list whole after the tab: median", median(whole), median(bare));
    std::printf("%-52s %10.3f ms; a bare loop over the same texts %.3f ms\n",
                "  a keystroke's filter: median", median(filter), median(search));
    bool ok = report_figure("task page by its tab: longest clock wait (median)", median(held), 200, "ms");
    ok &= report_figure("task page by its tab: list whole / bare query loop", median(whole) / median(bare), 2,
                        "x");
    ok &= report_figure("a keystroke's filter / bare loop over the texts", median(filter) / median(search),
                        10, "x");
    ok &= loaded == tasks && filtered;
    return ok;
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
    bool ok = bench_speak(w, engine, pages, 10);
    ok &= bench_task_page(w, 7);
    return ok ? 0 : 1;
}
