// The music library window on 100,000 songs, each figure against the same work done bare in turns with
// it: opening with both lists against the bare query of both; adding a folder of 10,000 song files (the
// please-wait box painted) against a bare walk of the tree that reads each file's first bytes, inserts
// the rows in one transaction and reads the class back; twelve steps of the song finder against a plain
// loop that finds the same rows by the names they hold.
// Targets: the medians of the ratios, set from what each costs here, with room for a busy machine but
// not for a slower window.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "app/globals.h"
#include "app/schema.h"
#include "bench/library/fill_library.h"
#include "bench/programkit/bare_list.h"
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
constexpr int turns = 7;
constexpr int finder_steps = 12;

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

// The folder of song files as the operator has it; one file in ten holds another format under its
// ".mp3" name (the add renames it), so the tree is made again before each add.
void make_tree(const QString& folder) {
    QDir(folder).removeRecursively();
    for (int i = 0; i < folder_files; ++i) {
        const QString sub = folder + QStringLiteral("/cd%1").arg(i / 500);
        if (i % 500 == 0)
            QDir().mkpath(sub);
        QFile f(sub + QStringLiteral("/song %1.mp3").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(i % 10 == 0 ? QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C")
                            : QByteArray("ID3\x03\x00", 5));
    }
}

// What the add does, bare: every file of the tree read for its first bytes, a row each inserted in one
// transaction, and the class's songs read back.
void bare_add(const QString& folder, qint64 classid, const datastore& songs) {
    transaction& t = sqlca();
    const QString insert = QStringLiteral(
        "insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) values (?, ?, ?, "
        "100, ?)");
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    int n = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.read(16).isEmpty())
            continue;
        t.execute(insert, {files.fileName(), ++n, path, classid});
    }
    t.commit();
    read_bare_list(songs, {classid, classid});
}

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
    const auto drop_added = [] {
        test_env::run_script(sqlca(), QStringLiteral("delete from bc_t_music where musicid > %1").arg(songs));
    };

    // Opening, the window going again untimed before the next turn.
    std::unique_ptr<bc_w_music> opened;
    bc_w_music bare_window;
    long listed = 0;
    const against_bare open = time_against_bare(
        turns,
        [&] {
            opened = std::make_unique<bc_w_music>();
            opened->on_open();
            opened->show();
            flush();
            QCoreApplication::processEvents();
            listed = opened->dw_2->rowcount();
        },
        [&] {
            if (read_bare_list(*bare_window.dw_1) < 0 ||
                read_bare_list(*bare_window.dw_2, {0, 999999999}) != songs)
                std::fprintf(stderr, "the bare query failed\n");
        },
        [&] {
            opened.reset();
            flush();
        });
    opened.reset();

    bc_w_music w;
    w.on_open();
    w.show();
    flush();
    paint_counter painted;
    app.installEventFilter(&painted);
    set_popup_menu_responder([](const popup_menu& m, const QPoint&) {
        for (const popup_menu_item& i : m.items)
            if (i.text == QStringLiteral("添加目录"))
                return i.id;
        return 0;
    });
    set_file_dialog_responder([&](const file_dialog_request&) { return file_dialog_answer{1, {folder}}; });
    nlong stored;
    const against_bare add = time_against_bare(
        turns,
        [&] {
            w.cb_music_new->click();
            sqlca().select_into(QStringLiteral("select count(*) from bc_t_music"), {}, {stored});
        },
        [&] { bare_add(folder, 1, *bare_window.dw_2); },
        [&] {
            drop_added();
            make_tree(folder);
            w.dw_1->setrow(2);
            flush();
        });
    app.removeEventFilter(&painted);
    drop_added();

    // The finder on the whole library, against the same search through the names of its rows.
    w.dw_1->setrow(1);
    flush();
    const QString wanted = QStringLiteral("Song 9999");
    const int name_column = 2;
    bc_w_findmusic* f = bc_w_findmusic::open_on(&w, w.dw_2);
    f->sle_name->setText(wanted);
    series step_ms;
    const against_bare finder = time_against_bare(
        turns,
        [&] {
            for (int i = 0; i < finder_steps; ++i) {
                QElapsedTimer t;
                t.start();
                f->cb_ok_clicked();
                step_ms.add(t.nsecsElapsed() / 1e6);
            }
        },
        [&] {
            const long rows = w.dw_2->rowcount();
            long from = 1;
            for (int i = 0; i < finder_steps; ++i) {
                long hit = from;
                while (hit <= rows &&
                       !w.dw_2->getitem(hit, name_column).toString().contains(wanted, Qt::CaseInsensitive))
                    ++hit;
                from = hit <= rows ? hit + 1 : 1;
            }
        });

    std::printf("Music library window, %d songs in 20 classes, %d turns against the bare work\n", songs,
                turns);
    std::printf("listed at opening: %ld; stored after the folder: %lld; please-wait box paints: %d\n", listed,
                qint64(stored.value_or(0)), painted.paints);
    bool ok = report_ratio("open with both lists / bare query", open, 3);
    ok &= report_ratio("add a folder of 10,000 song files / bare add", add, 3);
    ok &= report_ratio("12 finder steps / loop over the rows", finder, 3.6);
    std::printf("    a finder step: median %.2f ms, longest %.2f ms\n", step_ms.median(), step_ms.max());
    ok &= listed == songs && stored.value_or(0) == songs + folder_files && painted.paints > 0;
    set_popup_menu_responder({});
    set_file_dialog_responder({});
    return ok ? 0 : 1;
}
