// The engines under load, each figure against its target:
//  - 10,000 broadcast tasks repeating every 5 minutes all day: the daily rebuild of the day list (the
//    retrieve and the expansion) against the same done bare in turns with it (the bare query of the day
//    list, and a plain loop that reads its rows, expands their times and sorts them with std::sort), and
//    under 100 MB more resident memory;
//  - 100,000 songs in the default playlist: a song change (the poll's choice and the start of the song)
//    against the same song's row read bare and the song started bare on the player, in turns; and the
//    clock's longest wait while that playlist loads, at start-up and as its page reloads it.
// The ratio targets are set from what each costs here, with room for a busy machine but not for a
// slower engine.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/broadcast/bare_day_list.h"
#include "bench/programkit/bare_list.h"

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_player.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/clock_wait.h"
#include "platform/testkit/test_env.h"
#include "program/engine_set.h"

namespace {

constexpr int turns = 7;
// A song change costs a millisecond or two: many of them steady the median.
constexpr int song_turns = 61;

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
                  {id, QStringLiteral("任务%1").arg(id),
                   QStringLiteral("请各位同学注意，这是第%1号广播任务。").arg(id),
                   bind_date(QDate(2024, 1, 1)), bind_date(QDate(2030, 12, 31)), bind_time(QTime(0, id % 5)),
                   bind_time(QTime(23, 59)), id % 5 + 1}))
            return false;
    return sqlca().commit();
}

bool bench_day_list(bc_w_main& w, int tasks) {
    const QDate first(2026, 3, 2);
    fixed_clock clock(QDateTime(first, QTime(0, 0, 1)));
    w.ib_work = true;
    w.ib_broadcasttask = true;
    const auto rebuild = [&] {
        w.dw_bctask_today->ue_retrieve();
        w.wf_broadcast_bclist();
    };
    const double before = resident_mb();
    for (int day = 0; day < 3; ++day) {
        clock.set(QDateTime(first.addDays(day), QTime(0, 0, 1)));
        rebuild();
    }
    const double grown = resident_mb() - before;
    const long shown = w.tab_b->tabpage_bc->dw_bclist->rowcount();

    // Each turn rebuilds the same day, as a day's first tick does.
    clock.set(QDateTime(first.addDays(3), QTime(0, 0, 1)));
    rebuild();
    const QDate today = runtime_clock::today();
    size_t lines = 0;
    const against_bare m = time_against_bare(turns, rebuild, [&] {
        if (read_bare_list(*w.dw_bctask_today, {today, today.addDays(1)}) != tasks)
            std::fprintf(stderr, "the bare query failed\n");
        lines = bare_day_lines(bare_tasks(*w.dw_bctask_today, runtime_clock::weekday()), 0);
    });
    std::printf("daily rebuild, %d tasks every 5 minutes all day (%zu lines, the list showing %ld)\n", tasks,
                lines, shown);
    bool ok = report_ratio("daily rebuild / bare query and loop", m, 0.7);
    ok &= report_figure("resident memory more after three rebuilds", grown, 100, "MB");
    return ok;
}

bool add_songs(int count, const QString& file) {
    for (qint32 i = 1; i <= count; ++i)
        if (!exec(QStringLiteral(
                      "insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtimes, "
                      "playvolume, hotflag) values (0, ?, ?, ?, 1, 100, 0)"),
                  {QStringLiteral("歌曲%1").arg(i), i, file}))
            return false;
    return sqlca().commit();
}

// Song changes: the playing song stopped, then the poll's choice and the start of the next one; against
// the playing song's row read bare and its file started bare on the player.
bool bench_song_change(bc_w_main& w, int mode, const QString& song) {
    fixed_clock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 1)));
    w.ib_work = true;
    w.ib_ling = false;
    w.ib_broadcast = false;
    w.il_playtaskid = 0;
    w.tab_m->tabpage_player->dw_playlist->ue_retrieve();
    w.ii_playmode = mode;
    const against_bare m = time_against_bare(
        song_turns, [&] { w.ue_player(); },
        [&] {
            read_bare(sqlca(),
                      QStringLiteral("select musicname, playvolume, musicpath, playtimes from bc_t_playlist "
                                     "where musicid = ?"),
                      {w.il_musicid});
            w.ole_player->set_url(song);
            w.ole_player->controls.play();
        },
        [&] {
            w.ole_player->controls.stop();
            QCoreApplication::processEvents();
        });
    w.ole_player->controls.stop();
    std::printf("song change, %ld songs in the default playlist, %s\n",
                w.tab_m->tabpage_player->dw_playlist->rowcount(), mode == 1 ? "in order" : "random");
    return report_ratio(
        mode == 1 ? "song change in order / bare start" : "song change at random / bare start", m, 3.8);
}

// The clock's longest wait while the whole default playlist loads: as the first selection after start
// loads it, and as its page reloads it. The list's sort by play order, on its own, is printed beside.
bool bench_playlist_load(bc_w_main& w) {
    fixed_clock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 1)));
    w.ib_work = true;
    bc_o_dw& list = *w.tab_m->tabpage_player->dw_playlist;
    series at_start, reloaded, sorted;
    for (int i = 0; i < turns; ++i) {
        at_start.add(clock_wait(
                         [&] {
                             w.il_playtaskid = -1;
                             w.wf_player_playlist();
                         },
                         [] { return true; })
                         .held_ms);
        reloaded.add(clock_wait([&] { list.ue_retrieve(); }, [] { return true; }).held_ms);
        QElapsedTimer t;
        t.start();
        list.sort();
        sorted.add(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("default playlist of %ld songs loading (sorting it by play order alone: %.1f ms, median)\n",
                list.rowcount(), sorted.median());
    bool ok = report_median("playlist at start-up: longest clock wait", at_start, 200, "ms");
    ok &= report_median("playlist reloaded by its page: longest clock wait", reloaded, 200, "ms");
    return ok;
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
    bool ok = bench_day_list(w, tasks);

    constexpr int songs = 100000;
    const QString song = env.data_folder() + QStringLiteral("/song.wav");
    const std::vector<qint16> tone(22050, 1000);
    if (!write_wav_file(song, tone.data(), qint64(tone.size()), 22050) || !add_songs(songs, song))
        return 1;
    ok &= bench_playlist_load(w);
    ok &= bench_song_change(w, 1, song);
    ok &= bench_song_change(w, 0, song);
    return ok ? 0 : 1;
}
