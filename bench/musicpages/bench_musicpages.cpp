// The music pages on a library of 100,000 songs: the library page loading all classes and one class, a
// step of the song finder on it, a song appended to the play list while a song plays, and the memory the
// page's list of every song holds; then, as a person opens them, the library page by its tab, the
// "歌库管理" window, the song picker and the finder's search through the whole list, each with the longest
// time the one-second clock had to wait meanwhile.
// Figures that follow the machine's speed are medians of several runs and, where a bare baseline exists,
// ratios against it measured in the same run, so that a busy machine moves both alike. Targets: loads at
// most twice the same rows read by a bare query loop, a finder step against a bare loop over the names,
// the playing song neither stopped nor restarted, at most 400 bytes held per listed song, the clock never
// waiting more than 200 ms.
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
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
#include "platform/testkit/clock_wait.h"
#include "platform/testkit/test_env.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_music.h"
#include "windows/library/bc_w_select_music.h"

namespace {

constexpr int songs = 100000;
constexpr int runs = 5;

void wait_ms(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

double ms_of(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// The songs of classes `from` to `to` as a bare query loop reads them.
void bare_query(int from, int to) {
    QSqlQuery q(sqlca().database());
    q.setForwardOnly(true);
    sql_run(q,
            QStringLiteral(
                "SELECT musicid, musicname, musicorder, musicpath, playvolume, classid FROM bc_t_music "
                "WHERE classid >= ? AND classid <= ?"),
            {from, to});
    while (q.next())
        for (int c = 0; c < 6; ++c)
            (void)q.value(c);
}

// A list counts as shown once it holds every song and its load has ended.
struct loaded_mark {
    bool ended = false;
    explicit loaded_mark(dw_control* list) {
        QObject::connect(list, &dw_control::event_retrieveend, list, [this](long) { ended = true; });
    }
};

// The clock's longest waits of `runs` openings, each made by `open`, which answers when it is shown.
struct openings {
    std::vector<double> held, shown;
    long rows = -1;
    void add(const clock_wait_figures& f) {
        held.push_back(f.held_ms);
        shown.push_back(f.done_ms);
    }
};

// Opens a window of the library as its opener does, until its song list is whole, and closes it.
template <typename window>
void open_library_window(openings& o) {
    auto w = std::make_unique<window>();
    loaded_mark loaded(w->dw_2);
    o.add(clock_wait(
        [&] {
            w->on_open();
            w->show();
        },
        [&] { return loaded.ended && w->dw_2->rowcount() == songs; }));
    o.rows = w->dw_2->rowcount();
    w->close();
}

void print_openings(const char* what, const openings& o) {
    std::printf("  %-50s %8.2f ms, max %.2f ms; shown after %.0f ms (median), %ld songs\n", what,
                median(o.held), *std::max_element(o.held.begin(), o.held.end()), median(o.shown), o.rows);
}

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
    auto load_class = [&](int classid) {
        page.dw_ddlb_musicclass->setitem(1, QStringLiteral("classid"), classid);
        trigger_event(page.dw_musiclist, "ue_retrieve");
    };

    // Loads, against the same rows read by a bare query loop.
    page.dw_ddlb_musicclass->of_refresh();
    std::vector<double> all_ms, class_ms, bare_all, bare_class;
    long all = 0, one = 0;
    for (int i = 0; i < runs; ++i) {
        bare_all.push_back(ms_of([] { bare_query(0, 999999999); }));
        all_ms.push_back(ms_of([&] { load_class(0); }));
        all = page.dw_musiclist->rowcount();
        bare_class.push_back(ms_of([] { bare_query(7, 7); }));
        class_ms.push_back(ms_of([&] { load_class(7); }));
        one = page.dw_musiclist->rowcount();
    }

    // What the list of every song holds, the heap's free pages given back before and after.
    page.dw_musiclist->reset();
    malloc_trim(0);
    const double before_mb = resident_mb();
    load_class(0);
    malloc_trim(0);
    const double per_song = (resident_mb() - before_mb) * 1024 * 1024 / songs;

    // Finder steps through the list, against a bare loop over every name.
    bc_w_findmusic* finder = bc_w_findmusic::open_on(&w, page.dw_musiclist);
    finder->sle_name->setText(QStringLiteral("Song 9999"));
    QStringList names;
    for (long r = 1; r <= page.dw_musiclist->rowcount(); ++r)
        names << page.dw_musiclist->getitemstring(r, QStringLiteral("musicname")).value_or(QString());
    std::vector<double> slowest_step, bare_names;
    for (int i = 0; i < runs; ++i) {
        emit finder->sle_name->editingFinished();
        double worst = 0;
        for (int step = 0; step < 12; ++step)
            worst = std::max(worst, ms_of([&] { finder->cb_ok_clicked(); }));
        slowest_step.push_back(worst);
        long hits = 0;
        bare_names.push_back(ms_of([&] {
            for (const QString& n : names)
                hits += n.contains(QStringLiteral("Song 9999"), Qt::CaseInsensitive) ? 1 : 0;
        }));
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
    const double add_ms = ms_of([&] { pages.music->cb_music_addtotask_clicked(); });
    wait_ms(300);
    const double after = w.ole_player->controls.currentposition();
    const bool undisturbed =
        w.ole_player->url() == url && w.ole_player->playstate() == media_player::playing && after > before;

    // As a person opens them: the page by its tab, the library window, the song picker, the finder's
    // search through the whole list for a name no song has.
    QElapsedTimer t;
    t.start();
    const clock_wait_figures idle = clock_wait([] {}, [&] { return t.elapsed() >= 500; });
    bc_n_tabs tabs(w);
    openings by_tab, library, picker, find;
    for (int i = 0; i < runs; ++i) {
        w.tab_m->SelectTab(1);
        QApplication::processEvents();
        load_class(7);
        loaded_mark page_loaded(page.dw_musiclist);
        by_tab.add(clock_wait([&] { w.tab_m->SelectTab(4); },
                              [&] { return page_loaded.ended && page.dw_musiclist->rowcount() == songs; }));
        by_tab.rows = page.dw_musiclist->rowcount();

        open_library_window<bc_w_music>(library);
        open_library_window<bc_w_select_music>(picker);

        finder->sle_name->setText(QStringLiteral("没有这首歌"));
        emit finder->sle_name->editingFinished();
        find.add(clock_wait([&] { finder->cb_ok_clicked(); }, [] { return true; }));
        find.rows = page.dw_musiclist->rowcount();
    }

    std::printf("Music-library page, %d songs in 20 classes (all: %ld listed, class 7: %ld)\n", songs, all, one);
    std::printf("  %-50s %8.2f ms; a bare query loop %.2f ms\n", "load the songs of all classes: median",
                median(all_ms), median(bare_all));
    std::printf("  %-50s %8.2f ms; a bare query loop %.2f ms\n", "load the songs of one class: median",
                median(class_ms), median(bare_class));
    std::printf("  %-50s %8.2f ms; a bare loop over every name %.2f ms\n", "slowest finder step: median",
                median(slowest_step), median(bare_names));
    std::printf("  %-50s %8.2f ms; the playing song %s (position %.2f s -> %.2f s)\n",
                "append a song to the play list while one plays", add_ms,
                undisturbed ? "went on undisturbed" : "WAS DISTURBED", before, after);
    std::printf("  the clock's longest wait, median of %d openings (with nothing to do: %.2f ms):\n", runs,
                idle.held_ms);
    print_openings("library page by its tab", by_tab);
    print_openings("\"歌库管理\" window", library);
    print_openings("song picker", picker);
    print_openings("finder through the whole list", find);
    bool ok = report_figure("load the songs of all classes / bare query loop",
                            median(all_ms) / median(bare_all), 2, "x");
    ok &= report_figure("load the songs of one class / bare query loop",
                        median(class_ms) / median(bare_class), 2, "x");
    ok &= report_figure("slowest finder step / bare loop over every name",
                        median(slowest_step) / median(bare_names), 4, "x");
    ok &= report_figure("resident memory per listed song", per_song, 400, "bytes");
    ok &= report_figure("library page by its tab: longest clock wait", median(by_tab.held), 200, "ms");
    ok &= report_figure("\"歌库管理\" window: longest clock wait", median(library.held), 200, "ms");
    ok &= report_figure("song picker: longest clock wait", median(picker.held), 200, "ms");
    ok &= report_figure("finder through the whole list: longest clock wait", median(find.held), 200, "ms");
    ok &=
        undisturbed && all == songs && by_tab.rows == songs && library.rows == songs && picker.rows == songs;
    return ok ? 0 : 1;
}
