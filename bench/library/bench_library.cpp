// The music library window on 100,000 songs: opening with both lists, adding a folder of 10,000 song
// files (the please-wait box painted), and each step of the song finder.
// Targets: open under 1 s, the folder under 5 s, a finder step under 50 ms.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "app/globals.h"
#include "bench/library/fill_library.h"
#include "app/schema.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_sle.h"
#include "foundation/pqx_w_message.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/popup_menu.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/bc_w_music.h"

namespace {

constexpr int songs = 100000;
constexpr int folder_files = 10000;

void flush() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents();
}

// Counts the paints of the please-wait box.
class paint_counter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && qobject_cast<pqx_w_message*>(o))
            ++paints;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    use_headless_defaults();
    QApplication app(argc, argv);
    test_env env;
    message_box_recorder boxes;
    gs_syspath = env.data_folder();
    runtime_paths::set_data_folder(env.data_folder());
    if (!env.connect() || !schema::create(sqlca()) || !sqlca().commit()) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(sqlca().sqlerrtext));
        return 2;
    }
    if (!fill_library(songs, true)) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(sqlca().sqlerrtext));
        return 2;
    }
    const QString folder = env.data_folder() + QStringLiteral("/tree");
    for (int i = 0; i < folder_files; ++i) {
        const QString sub = folder + QStringLiteral("/cd%1").arg(i / 500);
        if (i % 500 == 0)
            QDir().mkpath(sub);
        QFile f(sub + QStringLiteral("/song %1.mp3").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(i % 10 == 0 ? QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C")
                            : QByteArray("ID3\x03\x00", 5));
    }

    QElapsedTimer t;
    t.start();
    bc_w_music w;
    w.on_open();
    w.show();
    flush();
    QCoreApplication::processEvents();
    const double open_ms = t.nsecsElapsed() / 1e6;
    const long listed = w.dw_2->rowcount();

    paint_counter painted;
    app.installEventFilter(&painted);
    set_popup_menu_responder([](const popup_menu& m, const QPoint&) {
        for (const popup_menu_item& i : m.items)
            if (i.text == QStringLiteral("添加目录"))
                return i.id;
        return 0;
    });
    set_file_dialog_responder([&](const file_dialog_request&) { return file_dialog_answer{1, {folder}}; });
    w.dw_1->setrow(2);
    flush();
    t.restart();
    w.cb_music_new->click();
    const double add_ms = t.nsecsElapsed() / 1e6;
    app.removeEventFilter(&painted);
    nlong stored;
    sqlca().select_into(QStringLiteral("select count(*) from bc_t_music"), {}, {stored});

    w.dw_1->setrow(1);
    flush();
    bc_w_findmusic* f = bc_w_findmusic::open_on(&w, w.dw_2);
    f->sle_name->setText(QStringLiteral("Song 9999"));
    double worst = 0;
    for (int i = 0; i < 12; ++i) {
        t.restart();
        f->cb_ok_clicked();
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
    }

    std::printf("Music library window, %d songs in 20 classes\n", songs);
    std::printf("listed at opening: %ld; stored after the folder: %lld; please-wait box paints: %d\n", listed,
                qint64(stored.value_or(0)), painted.paints);
    bool ok = report_figure("open with both lists", open_ms, 1000, "ms");
    ok &= report_figure("add a folder of 10,000 song files", add_ms, 5000, "ms");
    ok &= report_figure("slowest finder step", worst, 50, "ms");
    ok &= listed == songs && stored.value_or(0) == songs + folder_files && painted.paints > 0;
    set_popup_menu_responder({});
    set_file_dialog_responder({});
    return ok ? 0 : 1;
}
