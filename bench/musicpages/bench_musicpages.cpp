// The music pages on a library of 100,000 songs: the library page loading all classes and one class, a
// step of the song finder on it, and a song appended to the play list while a song plays; then, as a
// person opens them, the library page, the "歌库管理" window, the song picker and the finder's search
// through the whole list, each with the longest time the one-second clock had to wait meanwhile.
// Targets: a load under 1 s, a finder step under 50 ms, the playing song neither stopped nor restarted,
// the clock never waiting more than 200 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "bench/library/fill_library.h"
#include "foundation/bc_o_ddlb_musicclass.h"
#include "foundation/pqx_o_sle.h"
#include "mainwindow/player/bc_n_player.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_music.h"
#include "mainwindow/shell/tabpage_player.h"
#include "pages/frame/bc_n_tabs.h"
#include "pages/musicpages/bc_n_musicpages.h"
#include "pages/musicpages/bc_page_music.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_music.h"
#include "windows/library/bc_w_select_music.h"

namespace {

constexpr int songs = 100000;

void wait_ms(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The longest the user-interface thread went without serving its timers while `start` ran and until
// `done` held: how long the one-second clock would have waited at worst.
struct held_figures {
    double held_ms = 0;
    double shown_ms = 0;
};
held_figures clock_wait(const std::function<void()>& start, const std::function<bool()>& done) {
    QElapsedTimer since_tick, since_start;
    double worst = 0;
    int ticks = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        worst = std::max(worst, since_tick.nsecsElapsed() / 1e6);
        since_tick.restart();
        ++ticks;
    });
    probe.start();
    since_start.start();
    since_tick.start();
    start();
    while (!done() && since_start.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double shown = since_start.nsecsElapsed() / 1e6;
    // The stretch up to the first tick after the work counts too.
    for (const int then = ticks; ticks == then;)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return {worst, shown};
}

// A list counts as shown once it holds every song and its load has ended.
struct loaded_mark {
    bool ended = false;
    explicit loaded_mark(dw_control* list) {
        QObject::connect(list, &dw_control::event_retrieveend, list, [this](long) { ended = true; });
    }
};

}  // namespace

int main(int argc, char** argv) {
    use_headless_defaults();
    QApplication app(argc, argv);
    test_env env;
    message_box_recorder boxes;
    gs_syspath = env.data_folder();
    if (!env.connect() ||
        !schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest()))) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(sqlca().sqlerrtext));
        return 2;
    }
    if (!fill_library(songs, false)) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(sqlca().sqlerrtext));
        return 2;
    }
    gb_login = gb_right1 = gb_right4 = true;
    fixed_clock clock(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    bc_w_main w;
    bc_n_player engine(w);
    w.install_engines(nullptr, nullptr, &engine);
    w.tab_m->tabpage_player->dw_playlist->settransobject(sqlca());
    bc_n_musicpages pages(w);
    w.il_playtaskid = 0;
    w.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    tabpage_music& page = *w.tab_m->tabpage_music;

    QElapsedTimer t;
    page.dw_ddlb_musicclass->of_refresh();
    t.start();
    trigger_event(page.dw_musiclist, "ue_retrieve");
    const double all_ms = t.nsecsElapsed() / 1e6;
    const long all = page.dw_musiclist->rowcount();
    page.dw_ddlb_musicclass->setitem(1, QStringLiteral("classid"), 7);
    t.restart();
    trigger_event(page.dw_musiclist, "ue_retrieve");
    const double class_ms = t.nsecsElapsed() / 1e6;
    const long one = page.dw_musiclist->rowcount();

    page.dw_ddlb_musicclass->setitem(1, QStringLiteral("classid"), 0);
    trigger_event(page.dw_musiclist, "ue_retrieve");
    bc_w_findmusic* finder = bc_w_findmusic::open_on(&w, page.dw_musiclist);
    finder->sle_name->setText(QStringLiteral("Song 9999"));
    double worst = 0;
    for (int i = 0; i < 12; ++i) {
        t.restart();
        finder->cb_ok_clicked();
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
    }

    // A song playing while the operator appends one to the play list.
    std::vector<qint16> tone(size_t(44100) * 20);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = qint16(5000 * std::sin(double(i) * 0.03));
    const QString song = env.data_folder() + QStringLiteral("/playing.wav");
    write_wav_file(song, tone.data(), qint64(tone.size()), 44100);
    w.wf_player_play(QStringLiteral("正在播放"), song, 100, 1);
    wait_ms(500);
    const double before = w.ole_player->controls.currentposition();
    const QString url = w.ole_player->url();
    page.dw_musiclist->setrow(5);
    t.restart();
    pages.music->cb_music_addtotask_clicked();
    const double add_ms = t.nsecsElapsed() / 1e6;
    wait_ms(300);
    const double after = w.ole_player->controls.currentposition();
    const bool undisturbed =
        w.ole_player->url() == url && w.ole_player->playstate() == media_player::playing && after > before;

    // As a person opens them: the page by its tab, the library window, the song picker, the finder's
    // search through the whole list for a name no song has.
    bc_n_tabs tabs(w);
    w.tab_m->SelectTab(1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    page.dw_ddlb_musicclass->setitem(1, QStringLiteral("classid"), 7);
    trigger_event(page.dw_musiclist, "ue_retrieve");
    loaded_mark page_loaded(page.dw_musiclist);
    const held_figures page_held =
        clock_wait([&] { w.tab_m->SelectTab(4); },
                   [&] { return page_loaded.ended && page.dw_musiclist->rowcount() == songs; });
    const long page_rows = page.dw_musiclist->rowcount();

    bc_w_music library;
    loaded_mark library_loaded(library.dw_2);
    const held_figures library_held = clock_wait(
        [&] {
            library.on_open();
            library.show();
        },
        [&] { return library_loaded.ended && library.dw_2->rowcount() == songs; });
    const long library_rows = library.dw_2->rowcount();
    library.close();

    bc_w_select_music picker;
    loaded_mark picker_loaded(picker.dw_2);
    const held_figures picker_held = clock_wait(
        [&] {
            picker.on_open();
            picker.show();
        },
        [&] { return picker_loaded.ended && picker.dw_2->rowcount() == songs; });
    const long picker_rows = picker.dw_2->rowcount();
    picker.close();

    finder->sle_name->setText(QStringLiteral("没有这首歌"));
    emit finder->sle_name->editingFinished();
    const held_figures find_held = clock_wait([&] { finder->cb_ok_clicked(); }, [] { return true; });

    std::printf("Music-library page, %d songs in 20 classes (all: %ld listed, class 7: %ld)\n", songs, all, one);
    bool ok = report_figure("load the songs of all classes", all_ms, 1000, "ms");
    ok &= report_figure("load the songs of one class", class_ms, 1000, "ms");
    ok &= report_figure("slowest finder step", worst, 50, "ms");
    std::printf("%-52s %10.2f ms; the playing song %s (position %.2f s -> %.2f s)\n",
                "append a song to the play list while one plays", add_ms,
                undisturbed ? "went on undisturbed" : "WAS DISTURBED", before, after);
    std::printf(
        "library page listed %ld songs %.0f ms after its tab, the \"歌库管理\" window %ld after %.0f ms\n",
        page_rows, page_held.shown_ms, library_rows, library_held.shown_ms);
    ok &= report_figure("library page by its tab: longest clock wait", page_held.held_ms, 200, "ms");
    ok &= report_figure("\"歌库管理\" window: longest clock wait", library_held.held_ms, 200, "ms");
    ok &= report_figure("song picker: longest clock wait", picker_held.held_ms, 200, "ms");
    ok &= report_figure("finder through the whole list: longest clock wait", find_held.held_ms, 200, "ms");
    ok &= undisturbed && all == songs && page_rows == songs && library_rows == songs && picker_rows == songs;
    return ok ? 0 : 1;
}
