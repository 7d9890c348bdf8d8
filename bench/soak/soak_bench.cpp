// The program as it runs unattended through a busy hour, pressed into a few minutes of real time: its
// start-up, main window and pages, a bell every minute, a broadcast every minute (spoken by the speech
// library, half of them with a prelude over background music), songs of the default playlist between
// them. Resident memory at the start, after the first sixth, at its highest and at the end. Targets:
// under 120 MB throughout, flat after the first sixth (within 5 MB). TOLVANE_SOAK_MINUTES sets the
// length (10).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "bench/programkit/program_kit.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/platform_texts.h"
#include "platform/runtime/process_memory.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"
#include "program/vexlo.h"

namespace {

const QDateTime first_bell(QDate(2026, 3, 2), QTime(8, 0));  // a Monday
constexpr int songs = 12;

// Songs of a minute or two, made of the installation's own music.
bool make_songs(const QString& folder) {
    QByteArray music;
    for (const char* name : {"Music/舒缓背景音乐.MP3", "Music/轻快背景音乐.MP3"}) {
        QFile f(runtime_paths::join_path(folder, QString::fromUtf8(name)));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        music += f.readAll();
    }
    QDir().mkpath(folder + QStringLiteral("/Song"));
    for (int i = 1; i <= songs; ++i) {
        QFile f(folder + QStringLiteral("/Song/歌曲%1.mp3").arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(music.repeated(2 + i % 3)) < 0)
            return false;
    }
    return true;
}

bool add_schedule(test_env& env, int minutes) {
    transaction t;
    if (!env.connect(t))
        return false;
    const auto run = [&](const QString& sql, const QVariantList& params) { return t.execute(sql, params); };
    bool ok = run(QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) "
                                 "values (1, ?, 1, 0, 100, 1)"),
                  {QStringLiteral("女声")});
    for (int i = 0; ok && i < minutes; ++i)
        ok = run(
            QStringLiteral("insert into bc_t_lingtask (taskid, taskname, lingtype, tasktime, week1flag, "
                           "week2flag, week3flag, week4flag, week5flag, week6flag, week7flag) "
                           "values (?, ?, ?, ?, 1, 1, 1, 1, 1, 1, 1)"),
            {i + 1, QStringLiteral("铃%1").arg(i + 1), i % 2, bind_time(first_bell.time().addSecs(60 * i))});
    const QString text = QStringLiteral(
        "各位同学请注意，今天下午三点在学校大礼堂举行全体师生大会，请各班班主任组织学生准时入场，"
        "保持会场安静，遵守会场纪律。");
    // Two tasks every two minutes, a minute apart: one with the prelude over background music, one that
    // pauses the song.
    for (int task = 1; ok && task <= 2; ++task)
        ok =
            run(QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, "
                               "begtime, endtime, interval, weekflag1, weekflag2, weekflag3, weekflag4, "
                               "weekflag5, weekflag6, weekflag7, dingflag, vsid, bmid, bcflag, timeout, "
                               "tasklevel, stopflag) values (?, ?, ?, ?, ?, ?, ?, 2, 1, 1, 1, 1, 1, 1, 1, ?, "
                               "1, ?, 0, 1, 1, 0)"),
                {task, QStringLiteral("通知%1").arg(task), text, bind_date(QDate(2026, 1, 1)),
                 bind_date(QDate(2026, 12, 31)), bind_time(first_bell.time().addSecs(60 * (task - 1) + 20)),
                 bind_time(first_bell.time().addSecs(60 * minutes)), task == 1 ? 1 : 0, task == 1 ? 2 : 0});
    for (int i = 1; ok && i <= songs; ++i)
        ok = run(
            QStringLiteral("insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtime, "
                           "playtimes, playvolume, hotflag) values (0, ?, ?, ?, ?, 1, 100, 0)"),
            {QStringLiteral("歌曲%1").arg(i), i,
             env.data_folder() + QStringLiteral("/Song/歌曲%1.mp3").arg(i), bind_value(ndatetime())});
    if (!ok || !t.commit()) {
        std::fprintf(stderr, "schedule set-up failed: %s\n", qPrintable(t.sqlerrtext));
        return false;
    }
    t.disconnect();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program's main does.
    share_one_heap();
    use_headless_defaults();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    install_program_look();
    install_platform_texts();
    const int minutes = std::max(3, qEnvironmentVariableIntValue("TOLVANE_SOAK_MINUTES") ?: 10);
    test_env env;
    if (!install_default(env) || !make_songs(env.data_folder()) || !add_schedule(env, minutes))
        return 1;
    // The program's clock reads half a minute before the first bell; it runs at the real pace.
    runtime_clock::set_offset_ms(QDateTime::currentDateTime().msecsTo(first_bell.addSecs(-30)));

    vexlo application;
    bc_w_main* opened = open_main_window(application);
    if (!opened)
        return 1;
    bc_w_main& w = *opened;

    // What is heard: each bell and song as it starts, each broadcast as it ends.
    int bells = 0;
    int broadcasts = 0;
    int song_starts = 0;
    QSet<QString> songs_heard;
    QObject::connect(w.ole_ling, &media_player::playstatechange, &w,
                     [&](int state) { bells += state == media_player::playing; });
    QString last_url;
    QObject::connect(w.ole_player, &media_player::playstatechange, &w, [&](int state) {
        const QString url = w.ole_player->url();
        if (state != media_player::playing || url == last_url)
            return;
        last_url = url;
        // The player also sounds the background music under a broadcast.
        if (url.contains(QLatin1String("/Song/"))) {
            songs_heard.insert(url);
            ++song_starts;
        }
    });
    bool broadcasting = false;
    double at_start = 0;
    double after_sixth = 0;
    double highest = 0;
    double at_end = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &w, [&] {
        if (broadcasting && !w.ib_broadcast)
            ++broadcasts;
        broadcasting = w.ib_broadcast;
    });
    poll.start(100);
    QTimer sample;
    const qint64 end_ms = (30 + 60 * minutes + 20) * 1000LL;
    QElapsedTimer running;
    running.start();
    QEventLoop loop;
    QObject::connect(&sample, &QTimer::timeout, &w, [&] {
        const double mb = resident_mb();
        const qint64 ms = running.elapsed();
        if (at_start == 0 && ms >= 5000)
            at_start = mb;
        if (after_sixth == 0 && ms >= end_ms / 6)
            after_sixth = mb;
        highest = std::max(highest, mb);
        at_end = mb;
        if (ms >= end_ms)
            loop.quit();
    });
    sample.start(1000);
    loop.exec();

    const bool under = highest < 120;
    const bool flat = at_end - after_sixth <= 5;
    std::printf(
        "soak, the program for %d minutes, a bell and a broadcast each minute: %d bells, %d broadcasts, "
        "%d songs started (%lld different) heard; resident %.1f MB at the start, %.1f MB after the first "
        "sixth, %.1f MB at its highest, %.1f MB at the end (target under 120 MB throughout, %s; flat "
        "after the first sixth within 5 MB, %s)\n",
        minutes, bells, broadcasts, song_starts, qlonglong(songs_heard.size()), at_start, after_sixth,
        highest, at_end, under ? "ok" : "OVER TARGET", flat ? "ok" : "OVER TARGET");
    w.ib_rightmenuexit = true;
    w.close();
    return under && flat ? 0 : 1;
}
