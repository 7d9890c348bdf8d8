// The program started as on the embedded default, a user logged in, then "立即播送" pressed with the page's
// own choices (prelude on) until the first sound: the first press after start-up against the later ones,
// each start in a fresh copy of this benchmark. Target: the medians of the first presses and of the
// later ones both within 300 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>

#include "app/globals.h"
#include "bench/programkit/program_kit.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/bc_w_main_engines.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/media/media_player.h"
#include "platform/runtime/layout_units.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"
#include "program/vexlo.h"

namespace {

constexpr int starts = 5;

// The program's broadcast engine, noting when the speech library's first stream starts to sound.
class observed_engine : public broadcast_engine {
  public:
    explicit observed_engine(broadcast_engine& e) : e_(e) {}
    void ue_init_broadcast() override { e_.ue_init_broadcast(); }
    void wf_broadcast_bclist() override { e_.wf_broadcast_bclist(); }
    void ue_broadcast() override { e_.ue_broadcast(); }
    void wf_broadcast_play(const QString& content, qint32 vsid, qint32 bmid, bool ding, bool msg) override {
        e_.wf_broadcast_play(content, vsid, bmid, ding, msg);
    }
    void wf_broadcast_stop() override { e_.wf_broadcast_stop(); }
    void wf_broadcast_playbm() override { e_.wf_broadcast_playbm(); }
    void wf_broadcast_end() override { e_.wf_broadcast_end(); }
    void wf_broadcast_outwav(const QString& content, qint32 vsid) override {
        e_.wf_broadcast_outwav(content, vsid);
    }
    qint32 ue_tts_event_processmessage(quint32 w, qint32 l) override {
        return e_.ue_tts_event_processmessage(w, l);
    }
    qint32 ue_tts_event_streamstart(quint32 w, qint32 l) override {
        sounding = true;
        return e_.ue_tts_event_streamstart(w, l);
    }
    qint32 ue_tts_event_streamend(quint32 w, qint32 l) override { return e_.ue_tts_event_streamend(w, l); }
    qint32 ue_tts_event_boundary(quint32 w, qint32 l) override { return e_.ue_tts_event_boundary(w, l); }
    qint32 ue_tts_event_audiolevel(quint32 w, qint32 l) override { return e_.ue_tts_event_audiolevel(w, l); }
    bool sounding = false;
    broadcast_engine& inner() { return e_; }

  private:
    broadcast_engine& e_;
};

void wait_ms(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// From the click until the first sound: the speech library's first stream (the prelude, or the text) or
// the background music starts to sound.
double press(bc_w_main& w, observed_engine& engine, int run) {
    tabpage_bc& page = *w.tab_b->tabpage_bc;
    page.mle_content->setPlainText(QStringLiteral("请各位同学注意，现在开始广播第%1条通知。").arg(run));
    engine.sounding = false;
    bool music = false;
    const QMetaObject::Connection playing =
        QObject::connect(w.ole_player, &media_player::playstatechange,
                         [&](int state) { music = music || state == media_player::playing; });
    QElapsedTimer t;
    t.start();
    page.cb_bc_play->click();
    while (!engine.sounding && !music && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    const double ms = t.nsecsElapsed() / 1e6;
    QObject::disconnect(playing);
    page.cb_bc_stop->click();
    wait_ms(300);
    return ms;
}

// In a fresh copy: the program started, then six presses.
int presses_once() {
    test_env env;
    // No message may wait for a person; one shown is reported below.
    message_box_recorder boxes;
    if (!install_default(env))
        return 1;
    vexlo application;
    bc_w_main* main_window = open_main_window(application);
    if (!main_window)
        return 1;
    bc_w_main& w = *main_window;
    // An operator needs a second or two to log in and type; the first press comes after that.
    wait_ms(1500);
    gb_login = true;
    for (bool* right : {&gb_right1, &gb_right2, &gb_right3, &gb_right4, &gb_right5, &gb_right6, &gb_right7,
                        &gb_right8, &gb_right9})
        *right = true;
    w.ue_state();
    w.tab_b->SelectTab(1);
    series later;
    observed_engine engine(*w.broadcast());
    w.install_engines(w.clock(), &engine, w.player());
    const double first = press(w, engine, 0);
    for (int run = 1; run < 6; ++run)
        later.add(press(w, engine, run));
    w.install_engines(w.clock(), &engine.inner(), w.player());
    for (const message_box_call& box : boxes.calls)
        std::fprintf(stderr, "message: %s\n", qPrintable(box.text));
    child_report("first", first);
    child_report("later", later.median());
    w.ib_rightmenuexit = true;
    w.close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    use_headless_defaults();
    QApplication app(argc, argv);
    install_program_look();
    if (argc > 1 && QByteArray(argv[1]) == "--presses")
        return presses_once();
    series first, later;
    for (int i = 0; i < starts; ++i) {
        const std::map<std::string, double> figures = child_figures({QStringLiteral("--presses")});
        if (!figures.count("first") || !figures.count("later"))
            return 1;
        first.add(figures.at("first"));
        later.add(figures.at("later"));
    }
    std::printf("speak button -> first sound, with the page's own choices (audio output \"%s\"), %d starts\n",
                qPrintable(qEnvironmentVariable("TOLVANE_AUDIO_OUTPUT", QStringLiteral("system"))), starts);
    report_median("first press after start-up", first, 300, "ms");
    report_median("later presses (each start's median)", later, 300, "ms");
    return any_missed() ? 1 : 0;
}
