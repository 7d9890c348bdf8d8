// The DataWindow engine on 100,000 songs: retrieve against a bare forward-only query over the same
// SELECT, memory per retrieved row, and sort, filter with match() and find.
// Targets: retrieve within 1.5x the bare loop, sort, filter and find under 100 ms, under 1 KB a row.
#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/datawindow/datastore.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"

namespace {

constexpr int rows = 100000;
constexpr int rounds = 5;

const char* const select_music =
    "SELECT musicid, musicname, musicorder, musicpath, playvolume, classid FROM bc_t_music "
    "WHERE classid >= :al_beg AND classid <= :al_end";

dw_object music() {
    dw_object o(QStringLiteral("bc_d_brow_music"));
    o.select = QString::fromLatin1(select_music);
    o.arguments = {{QStringLiteral("al_beg")}, {QStringLiteral("al_end")}};
    o.update_table = QStringLiteral("bc_t_music");
    o.add_column({.name = QStringLiteral("musicid"),
                  .type = QStringLiteral("long"),
                  .key = true,
                  .update = true,
                  .identity = true});
    o.add_column({.name = QStringLiteral("musicname"), .type = QStringLiteral("char(100)"), .update = true});
    o.add_column({.name = QStringLiteral("musicorder"), .type = QStringLiteral("long"), .update = true});
    o.add_column({.name = QStringLiteral("musicpath"), .type = QStringLiteral("char(255)"), .update = true});
    o.add_column({.name = QStringLiteral("playvolume"), .type = QStringLiteral("long"), .update = true});
    o.add_column({.name = QStringLiteral("classid"), .type = QStringLiteral("long"), .update = true});
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {}, QStringLiteral("getrow()"));
    return o;
}

// Best of several rounds, in milliseconds.
double best_ms(const std::function<void()>& f, int n = rounds) {
    double best = 1e300;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

size_t heap_in_use() {
    return mallinfo2().uordblks;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test_env env;
    transaction t;
    if (!env.connect(t)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(t.sqlerrtext));
        return 2;
    }
    const QString fill =
        QStringLiteral(
            "create table bc_t_music (musicid integer primary key autoincrement, musicname varchar(100), "
            "musicorder integer, musicpath varchar(255), playvolume integer, classid integer);"
            "insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "select '歌曲 Song ' || i, (i * 7919) % %1, '/home/user/Music/album ' || (i % 97) || '/track ' "
            "|| i || '.mp3', "
            "i % 101, i % 20 from n")
            .arg(rows);
    if (!test_env::run_script(t, fill)) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(t.sqlerrtext));
        return 2;
    }

    const double bare = best_ms([&] {
        QSqlQuery q(t.database());
        q.setForwardOnly(true);
        q.prepare(QString::fromLatin1(select_music)
                      .replace(QStringLiteral(":al_beg"), QStringLiteral("?"))
                      .replace(QStringLiteral(":al_end"), QStringLiteral("?")));
        q.bindValue(0, 0);
        q.bindValue(1, 999999999);
        q.exec();
        long n = 0;
        while (q.next())
            for (int c = 0; c < 6; ++c)
                n += q.value(c).isNull() ? 0 : 1;
        if (n != rows * 6)
            std::fprintf(stderr, "bare loop read %ld values\n", n);
    });

    datastore dw(music());
    dw.settransobject(t);
    const double retrieve = best_ms([&] {
        if (dw.retrieve({0, 999999999}) != rows)
            std::fprintf(stderr, "retrieve failed\n");
    });

    dw.reset();
    malloc_trim(0);
    const size_t before = heap_in_use();
    dw.retrieve({0, 999999999});
    const double per_row = double(heap_in_use() - before) / rows;

    const double sort_name = best_ms([&] {
        dw.setsort(QStringLiteral("musicname A"));
        dw.sort();
    });
    const double sort_two = best_ms([&] {
        dw.setsort(QStringLiteral("classid D, musicorder A"));
        dw.sort();
    });
    long kept = 0;
    const double filter = best_ms([&] {
        dw.setfilter(QStringLiteral("match(musicname, 'Song [0-9]*77$')"));
        dw.filter();
        kept = dw.rowcount();
        dw.setfilter(QString());
        dw.filter();
    });
    long found = 0;
    const double find = best_ms([&] {
        found = dw.find(QStringLiteral("musicname = '歌曲 Song 0' and playvolume >= 0"), 1, dw.rowcount());
    });

    std::printf("DataWindow engine, %d rows of bc_t_music\n", rows);
    std::printf("%-44s %10.2f ms\n", "bare QSqlQuery loop", bare);
    std::printf("%-44s %10.2f ms\n", "retrieve", retrieve);
    bool ok = report_figure("retrieve / bare loop", retrieve / bare, 1.5, "x");
    ok &= report_figure("memory per retrieved row", per_row, 1024, "bytes");
    ok &= report_figure("sort by musicname", sort_name, 100, "ms");
    ok &= report_figure("sort by classid D, musicorder A", sort_two, 100, "ms");
    ok &= report_figure("filter with match() and back (both)", filter, 100, "ms");
    ok &= report_figure("find through every row (no match)", find, 100, "ms");
    std::printf("filter kept %ld rows; find answered row %ld\n", kept, found);
    return ok ? 0 : 1;
}
