// The DataWindow engine on 100,000 songs, each figure against the same work done bare in turns with it:
// retrieve against the bare query (the same SELECT read and thrown away), sort against std::stable_sort
// of the same values, filter with match() against QRegularExpression over the same names, find against
// a plain loop that compares the same two values of each row as it stands; and memory per retrieved
// row.
// Targets: the medians of the ratios (set from what each costs here, with room for a busy machine but
// not for a slower engine), under 1 KB a row.
#include <malloc.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "bench/programkit/bare_list.h"
#include "platform/datawindow/datastore.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/bench_report.h"
#include "platform/testkit/test_env.h"

namespace {

constexpr int rows = 100000;
constexpr int turns = 9;
// The sorts, the filter and the find cost little a turn: more of them steady the median.
constexpr int short_turns = 21;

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

    datastore dw(music());
    dw.settransobject(t);
    const against_bare retrieve = time_against_bare(
        turns,
        [&] {
            if (dw.retrieve({0, 999999999}) != rows)
                std::fprintf(stderr, "retrieve failed\n");
        },
        [&] {
            if (read_bare_list(dw, {0, 999999999}) != rows)
                std::fprintf(stderr, "the bare query failed\n");
        },
        {}, 0);

    dw.reset();
    malloc_trim(0);
    const size_t before = heap_in_use();
    dw.retrieve({0, 999999999});
    const double per_row = double(heap_in_use() - before) / rows;

    // The same values in plain vectors, in the order of the retrieve.
    std::vector<QString> names(rows);
    std::vector<double> orders(rows), classes(rows);
    for (long r = 1; r <= rows; ++r) {
        names[size_t(r - 1)] = dw.getitemstring(r, QStringLiteral("musicname")).value_or(QString());
        orders[size_t(r - 1)] = dw.getitemnumber(r, QStringLiteral("musicorder")).value_or(0);
        classes[size_t(r - 1)] = dw.getitemnumber(r, QStringLiteral("classid")).value_or(0);
    }
    // Each sort starts from the order of the retrieve.
    const auto unsorted = [&] {
        dw.setsort(QStringLiteral("musicid A"));
        dw.sort();
    };
    // The list sorted by `spec`, against the same order made by std::stable_sort with `before`.
    const auto sort_against_bare = [&](const QString& spec, const auto& before, int bare_repeats) {
        return time_against_bare(
            short_turns,
            [&] {
                dw.setsort(spec);
                dw.sort();
            },
            [&] {
                std::vector<int> order(rows);
                std::iota(order.begin(), order.end(), 0);
                std::stable_sort(order.begin(), order.end(), before);
                if (order.front() == order.back())
                    std::fprintf(stderr, "the bare sort went wrong\n");
            },
            unsorted, bare_repeats);
    };
    const against_bare sort_name = sort_against_bare(
        QStringLiteral("musicname A"),
        [&](int a, int b) { return QString::compare(names[size_t(a)], names[size_t(b)]) < 0; }, 1);
    const against_bare sort_two = sort_against_bare(
        QStringLiteral("classid D, musicorder A"),
        [&](int a, int b) {
            if (classes[size_t(a)] != classes[size_t(b)])
                return classes[size_t(a)] > classes[size_t(b)];
            return orders[size_t(a)] < orders[size_t(b)];
        },
        0);
    unsorted();

    long kept = 0;
    const QRegularExpression pattern(QStringLiteral("Song [0-9]*77$"));
    const against_bare filter = time_against_bare(
        short_turns,
        [&] {
            dw.setfilter(QStringLiteral("match(musicname, 'Song [0-9]*77$')"));
            dw.filter();
            kept = dw.rowcount();
            dw.setfilter(QString());
            dw.filter();
        },
        [&] {
            std::vector<int> keep;
            for (size_t i = 0; i < names.size(); ++i)
                if (pattern.match(names[i]).hasMatch())
                    keep.push_back(int(i));
            if (long(keep.size()) != kept && kept != 0)
                std::fprintf(stderr, "the bare filter kept %zu rows\n", keep.size());
        });
    long found = 0;
    const QString wanted = QStringLiteral("歌曲 Song 0");
    const int name_column = 2, volume_column = 5;
    const against_bare find = time_against_bare(
        short_turns,
        [&] {
            found =
                dw.find(QStringLiteral("musicname = '歌曲 Song 0' and playvolume >= 0"), 1, dw.rowcount());
        },
        [&] {
            long hit = 0;
            for (long r = 1, n = dw.rowcount(); r <= n && hit == 0; ++r)
                if (dw.getitem(r, name_column).toString() == wanted &&
                    dw.getitem(r, volume_column).toDouble() >= 0)
                    hit = r;
            if (hit != found)
                std::fprintf(stderr, "the bare find answered %ld\n", hit);
        },
        {}, 0);

    std::printf("DataWindow engine, %d rows of bc_t_music, in turns with the bare work\n", rows);
    bool ok = report_ratio("retrieve / bare query", retrieve, 2);
    ok &= report_figure("memory per retrieved row", per_row, 1024, "bytes");
    ok &= report_ratio("sort by musicname / std::stable_sort", sort_name, 3.2);
    ok &= report_ratio("sort by classid D, musicorder A / std::stable_sort", sort_two, 10);
    ok &= report_ratio("filter with match() and back / QRegularExpression", filter, 3);
    ok &= report_ratio("find through every row / loop over the rows", find, 9);
    std::printf("filter kept %ld rows; find answered row %ld\n", kept, found);
    return ok ? 0 : 1;
}
