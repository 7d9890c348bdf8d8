// The program as it runs through a busy hour, pressed into a few minutes of real time: its start-up, main
// window and pages, a bell every minute, a broadcast every minute (spoken by the speech library, half of
// them with a prelude over background music), songs of the default playlist between them, and a logged-in
// operator who goes through the library and task pages every minute; then the operator's exit through the
// header's "退出系统". Resident memory at the start, after the first sixth, at its highest and at the end,
// and the time from the click to the end of the process, as the parent that waits for it sees it.
// Targets: under 120 MB throughout, flat after the first sixth (within 5 MB), the exit within 500 ms.
// TOLVANE_SOAK_MINUTES sets the length (10).
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/globals.h"
#include "bench/programkit/program_kit.h"
#include "mainwindow/shell/bc_o_shl.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/platform_texts.h"
#include "platform/runtime/process_memory.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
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
    // The same songs in the library, which the operator's library page lists.
    for (int i = 1; ok && i <= songs; ++i)
        ok = run(
            QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                           "values (?, ?, ?, 100, 0)"),
            {QStringLiteral("歌曲%1").arg(i), i,
             env.data_folder() + QStringLiteral("/Song/歌曲%1.mp3").arg(i)});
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

double monotonic_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What the soaking process tells its parent just before the operator's click.
struct soak_report {
    double click_ms = 0;
    bool memory_ok = false;
};

// The operator, logged in with every right, goes through the pages that load lists when entered.
void visit_pages(bc_w_main& w) {
    for (int page : {4, 3, 2})
        w.tab_m->SelectTab(page);
    w.tab_m->SelectTab(1);
    for (int page : {2, 3, 4, 5})
        w.tab_b->SelectTab(page);
    w.tab_b->SelectTab(1);
}

// The program from its start to the end of its run, as its own main runs it, in a process of its own
// on the installation the parent made; `report` is the parent's pipe.
int soak(int argc, char** argv, int minutes, int report) {
    // As the program's main does.
    share_one_heap();
    use_headless_defaults();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    install_program_look();
    install_platform_texts();
    appear_online();
    // The program's clock reads half a minute before the first bell; it runs at the real pace.
    runtime_clock::set_offset_ms(QDateTime::currentDateTime().msecsTo(first_bell.addSecs(-30)));

    vexlo application;
    // What is heard: each bell and song as it starts, each broadcast as it ends.
    int bells = 0;
    int broadcasts = 0;
    int song_starts = 0;
    QSet<QString> songs_heard;
    QString last_url;
    bool broadcasting = false;
    double at_start = 0;
    double after_sixth = 0;
    double highest = 0;
    double at_end = 0;
    const qint64 end_ms = (30 + 60 * minutes + 20) * 1000LL;
    qint64 visited_minute = -1;
    QElapsedTimer running;
    QTimer poll;
    QTimer sample;
    bc_w_main* w = nullptr;
    // The soak starts once the start-up has shown the main window, inside the program's own event loop.
    QTimer started;
    QObject::connect(&started, &QTimer::timeout, &app, [&] {
        w = application.main_window();
        if (!w || !w->isVisible())
            return;
        started.stop();
        gb_login = gb_right1 = gb_right2 = gb_right3 = gb_right4 = gb_right5 = gb_right6 = gb_right7 =
            gb_right8 = gb_right9 = true;
        w->ue_state();
        QObject::connect(w->ole_ling, &media_player::playstatechange, w,
                         [&](int state) { bells += state == media_player::playing; });
        QObject::connect(w->ole_player, &media_player::playstatechange, w, [&](int state) {
            const QString url = w->ole_player->url();
            if (state != media_player::playing || url == last_url)
                return;
            last_url = url;
            // The player also sounds the background music under a broadcast.
            if (url.contains(QLatin1String("/Song/"))) {
                songs_heard.insert(url);
                ++song_starts;
            }
        });
        QObject::connect(&poll, &QTimer::timeout, w, [&] {
            if (broadcasting && !w->ib_broadcast)
                ++broadcasts;
            broadcasting = w->ib_broadcast;
        });
        poll.start(100);
        running.start();
        QObject::connect(&sample, &QTimer::timeout, w, [&] {
            const double mb = resident_mb();
            const qint64 ms = running.elapsed();
            if (at_start == 0 && ms >= 5000)
                at_start = mb;
            if (after_sixth == 0 && ms >= end_ms / 6)
                after_sixth = mb;
            highest = std::max(highest, mb);
            at_end = mb;
            if (ms / 60000 != visited_minute) {
                visited_minute = ms / 60000;
                visit_pages(*w);
            }
            if (ms < end_ms)
                return;
            sample.stop();
            poll.stop();
            const bool under = highest < 120;
            const bool flat = at_end - after_sixth <= 5;
            std::printf(
                "soak, the program for %d minutes, a bell and a broadcast each minute: %d bells, %d "
                "broadcasts, %d songs started (%lld different) heard; resident %.1f MB at the start, %.1f "
                "MB after the first sixth, %.1f MB at its highest, %.1f MB at the end (target under 120 MB "
                "throughout, %s; flat after the first sixth within 5 MB, %s)\n",
                minutes, bells, broadcasts, song_starts, qlonglong(songs_heard.size()), at_start, after_sixth,
                highest, at_end, under ? "ok" : "OVER TARGET", flat ? "ok" : "OVER TARGET");
            std::fflush(stdout);
            const soak_report r{monotonic_ms(), under && flat};
            if (::write(report, &r, sizeof r) != sizeof r)
                std::fprintf(stderr, "the parent is gone\n");
            QTest::mouseClick(w->shl_logout, Qt::LeftButton);
        });
        sample.start(1000);
    });
    started.start(100);
    end_program(application.run());
}

}  // namespace

int main(int argc, char** argv) {
    const int minutes = std::max(3, qEnvironmentVariableIntValue("TOLVANE_SOAK_MINUTES") ?: 10);
    if (argc == 3 && std::strcmp(argv[1], "--soaking") == 0)
        return soak(1, argv, minutes, std::atoi(argv[2]));

    // The installation is made here and removed here; the program runs in a process started afresh, so
    // that its figures and its end are the program's own, with nothing of the benchmark's after it.
    QCoreApplication setup(argc, argv);
    test_env env;
    if (!install_default(env) || !make_songs(env.data_folder()) || !add_schedule(env, minutes))
        return 1;
    int report[2];
    if (::pipe(report) != 0)
        return 1;
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray fd = QByteArray::number(report[1]);
    const pid_t child = ::fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        ::execl(self.constData(), self.constData(), "--soaking", fd.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(report[1]);
    soak_report r;
    const bool told = ::read(report[0], &r, sizeof r) == sizeof r;
    int status = 0;
    ::waitpid(child, &status, 0);
    const double ended_ms = monotonic_ms();
    if (!told) {
        std::fprintf(stderr, "the soak did not come to its exit\n");
        return 1;
    }
    const bool quick =
        report_figure("soak: \"退出系统\" clicked -> the process ended", ended_ms - r.click_ms, 500, "ms");
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!clean)
        std::fprintf(stderr, "the program did not end with the status 0 (wait status %d)\n", status);
    return quick && clean && r.memory_ok ? 0 : 1;
}
