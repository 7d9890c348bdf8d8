// The music pages on a library of 100,000 songs: the library page loading all classes and one class, a
// step of the song finder on it, and a song appended to the play list while a song plays.
// Targets: a load under 1 s, a finder step under 50 ms, the playing song neither stopped nor restarted.
#include <QApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/globals.h"
#include "bench/library/fill_library.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "foundation/bc_o_ddlb_musicclass.h"
#include "foundation/pqx_o_sle.h"
#include "mainwindow/player/bc_n_player.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_music.h"
#include "mainwindow/shell/tabpage_player.h"
#include "pages/musicpages/bc_n_musicpages.h"
#include "pages/musicpages/bc_page_music.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"
#include "windows/library/bc_w_findmusic.h"

namespace {

constexpr int songs = 100000;

bool report(const char* what, double value, double target, const char* unit) {
    const bool ok = value <= target;
    std::printf("%-52s %10.2f %-3s (target <= %.2f)  %s\n", what, value, unit, target, ok ? "ok" : "MISSED");
    return ok;
}

void wait_ms(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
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

    std::printf("Music-library page, %d songs in 20 classes (all: %ld listed, class 7: %ld)\n", songs, all, one);
    bool ok = report("load the songs of all classes", all_ms, 1000, "ms");
    ok &= report("load the songs of one class", class_ms, 1000, "ms");
    ok &= report("slowest finder step", worst, 50, "ms");
    std::printf("%-52s %10.2f ms; the playing song %s (position %.2f s -> %.2f s)\n",
                "append a song to the play list while one plays", add_ms,
                undisturbed ? "went on undisturbed" : "WAS DISTURBED", before, after);
    ok &= undisturbed && all == songs;
    return ok ? 0 : 1;
}
