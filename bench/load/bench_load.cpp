// The engines under load, each figure against its target:
//  - 10,000 broadcast tasks repeating every 5 minutes all day: the daily rebuild of the day list freezes
//    the program under 0.5 s and costs under 100 MB more resident memory;
//  - 100,000 songs in the default playlist: a song change (the poll's choice and the start of the song)
//    takes under 20 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/tabpage_player.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"
#include "program/engine_set.h"

namespace {

const char* verdict(bool ok) {
    return ok ? "ok" : "OVER TARGET";
}

bool exec(const QString& sql, const QVariantList& params = {}) {
    if (sqlca().execute(sql, params))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(sqlca().sqlerrtext));
    return false;
}

bool add_tasks(int count) {
    for (qint32 id = 1; id <= count; ++id)
        if (!exec(QStringLiteral(
                      "insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                      "endtime, interval, weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, "
                      "weekflag7, dingflag, vsid, bmid, bcflag, timeout, tasklevel, stopflag) values "
                      "(?, ?, ?, ?, ?, ?, ?, 5, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 30, ?, 0)"),
                  {id, QStringLiteral("任务%1").arg(id), QStringLiteral("请各位同学注意，这是第%1号广播任务。").arg(id),
                   bind_date(QDate(2024, 1, 1)), bind_date(QDate(2030, 12, 31)), bind_time(QTime(0, id % 5)),
                   bind_time(QTime(23, 59)), id % 5 + 1}))
            return false;
    return sqlca().commit();
}

void bench_day_list(bc_w_main& w, int tasks) {
    fixed_clock clock(QDateTime(QDate(2026, 3, 2), QTime(0, 0, 1)));
    w.ib_work = true;
    w.ib_broadcasttask = true;
    const double before = resident_mb();
    double worst = 0;
    for (int day = 0; day < 3; ++day) {
        clock.set(QDateTime(QDate(2026, 3, 2).addDays(day), QTime(0, 0, 1)));
        QElapsedTimer t;
        t.start();
        w.dw_bctask_today->ue_retrieve();
        w.wf_broadcast_bclist();
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
    }
    const double grown = resident_mb() - before;
    std::printf("daily rebuild, %d tasks every 5 minutes all day (list showing %ld lines): longest freeze %.0f ms (target under 500 ms, "
                "%s); resident memory %.1f MB more (target under 100 MB, %s)\n",
                tasks, w.tab_b->tabpage_bc->dw_bclist->rowcount(), worst, verdict(worst < 500), grown,
                verdict(grown < 100));
}

bool add_songs(int count, const QString& file) {
    for (qint32 i = 1; i <= count; ++i)
        if (!exec(QStringLiteral("insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtimes, "
                                 "playvolume, hotflag) values (0, ?, ?, ?, 1, 100, 0)"),
                  {QStringLiteral("歌曲%1").arg(i), i, file}))
            return false;
    return sqlca().commit();
}

// Song changes: the playing song stopped, then the poll's choice and the start of the next one.
void bench_song_change(bc_w_main& w, int mode) {
    fixed_clock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 1)));
    w.ib_work = true;
    w.ib_ling = false;
    w.ib_broadcast = false;
    w.il_playtaskid = 0;
    w.tab_m->tabpage_player->dw_playlist->ue_retrieve();
    w.ii_playmode = mode;
    std::vector<double> ms;
    for (int i = 0; i < 30; ++i) {
        w.ole_player->controls.stop();
        QElapsedTimer t;
        t.start();
        w.ue_player();
        ms.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    const double worst = ms.back();
    std::printf("song change, %ld songs in the default playlist, %s: median %.2f ms, longest %.2f ms (target "
                "under 20 ms, %s)\n",
                w.tab_m->tabpage_player->dw_playlist->rowcount(), mode == 1 ? "in order" : "random",
                ms[ms.size() / 2], worst, verdict(worst < 20));
    w.ole_player->controls.stop();
}

}  // namespace

int main(int argc, char** argv) {
    use_headless_defaults();
    QApplication app(argc, argv);
    test_env env;
    message_box_recorder boxes;
    if (!env.connect() ||
        !schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest()))) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(sqlca().sqlerrtext));
        return 1;
    }
    gs_syspath = env.data_folder();
    bc_w_main w;
    engine_set engines(w);

    constexpr int tasks = 10000;
    if (!add_tasks(tasks))
        return 1;
    bench_day_list(w, tasks);

    constexpr int songs = 100000;
    const QString song = env.data_folder() + QStringLiteral("/song.wav");
    const std::vector<qint16> tone(22050, 1000);
    if (!write_wav_file(song, tone.data(), qint64(tone.size()), 22050) || !add_songs(songs, song))
        return 1;
    bench_song_change(w, 1);
    bench_song_change(w, 0);
    return 0;
}
