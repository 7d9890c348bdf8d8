// A day's program run fast: bells every 45 minutes, a broadcast every 20 minutes over background music,
// songs of the default playlist between them, from 07:00 to 18:00, the clock stepped a second at a time
// on the engines together with the null audio output. Resident memory at the start, after the first hour
// and at the end. Target: flat after the first hour (within 5 MB), under 120 MB. The program's own
// speech is stood in for by a scripted one.
#include <cstdio>

#include <QTest>

#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"
#include "platform/runtime/process_memory.h"
#include "platform/runtime/runtime_clock.h"
#include "program/tests/schedule_fixture.h"

namespace {

using soak = schedule_fixture;

TEST_F(soak, a_day_of_bells_broadcasts_and_songs) {
    // As the program's main does.
    share_one_heap();
    set_work(QTime(7, 0), QTime(18, 0));
    qint32 bell = 1;
    for (int m = 7 * 60 + 30; m < 18 * 60; m += 45, ++bell)
        add_bell(bell, QTime(m / 60, m % 60), bell % 2);
    add_broadcast({.id = 1, .begin = QTime(7, 10), .end = QTime(17, 50), .interval = 20,
                   .content = QStringLiteral("请各位同学注意，现在是广播时间。"), .bmid = 2, .ding = 1});
    for (int i = 1; i <= 20; ++i)
        add_song(0, QStringLiteral("歌曲%1").arg(i), 150 + i * 7);
    start(monday(6, 59, 50));
    const double at_start = resident_mb();
    // The clock runs far ahead of the player: each second waits for a song being loaded to start, as
    // it would in the milliseconds a real second leaves it.
    const auto run_to = [&](const QDateTime& end) {
        for (QDateTime t = runtime_clock::now(); t < end; t = t.addSecs(1)) {
            run_until(t.addSecs(1));
            QTest::qWaitFor([&] { return w->ole_player->playstate() != media_player::transitioning; }, 2000);
        }
    };
    run_to(monday(8, 0));
    const double first_hour = resident_mb();
    run_to(monday(18, 0, 30));
    const double at_end = resident_mb();
    const bool flat = at_end - first_hour <= 5;
    std::printf("soak, 07:00-18:00: %lld bells, %lld broadcasts, %lld songs heard; resident %.1f MB at the start, "
                "%.1f MB after the first hour, %.1f MB at the end (target flat after the first hour, %s; under "
                "120 MB, %s)\n",
                qlonglong(heard("bell").filter(QStringLiteral(" bell ")).size() -
                          heard("bell").filter(QStringLiteral(" bell -")).size()),
                qlonglong(heard("speech").filter(QStringLiteral(" speech ")).size() -
                          heard("speech").filter(QStringLiteral(" speech -")).size()),
                qlonglong(heard("song").filter(QStringLiteral(" song ")).size() -
                          heard("song").filter(QStringLiteral(" song -")).size()),
                at_start, first_hour, at_end, flat ? "ok" : "OVER TARGET", at_end < 120 ? "ok" : "OVER TARGET");
}

}  // namespace
