/*
 * Times pieces of work, condenses repeated timings into medians and prints each against its
 * target. The timing functions return series, the report functions judge them, and each printed
 * verdict passes through print_line, which keeps the process-wide miss flag that any_missed
 * answers from. Work with a bare counterpart goes through time_against_bare and then report_ratio;
 * read_bare can serve as that counterpart for a database query.
 */
#include "platform/testkit/bench_report.h"

#include <sql.h>
#include <sqlext.h>
#include <time.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/sql/transaction.h"

namespace {

// Goes from false to true and is not set back, so one miss among many figures is enough for
// any_missed.
bool missed = false;

void print_line(const char* what, double value, const char* unit, const char* relation, double target,
                bool ok) {
    std::printf("%-52s %10.2f %-6s (target %s %.2f)  %s\n", what, value, unit, relation, target,
                ok ? "ok" : "MISSED");
    // Into a pipe or file stdout is fully buffered; flushing gets each line out even if a later
    // benchmark crashes.
    std::fflush(stdout);
    missed = missed || !ok;
}

void print_spread(const series& s, const char* unit) {
    std::printf("    median of %d, min %.2f, max %.2f %s\n", int(s.values.size()), s.min(), s.max(), unit);
    std::fflush(stdout);
}

double elapsed_ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

bool report_figure(const char* what, double value, double target, const char* unit) {
    const bool ok = value <= target;
    print_line(what, value, unit, "<=", target, ok);
    return ok;
}

double median(std::vector<double> runs) {
    return series{std::move(runs)}.median();
}

// Finds the middle without a full sort. For 4, 1, 3, 2 mid is 2: v[2] becomes 3, the largest
// before it is 2, and the median is 2.5. An empty series gives 0, so the report functions check
// for emptiness themselves.
double series::median() const {
    if (values.empty())
        return 0;
    // nth_element reorders what it works on; the copy leaves `values` in the order of the runs.
    std::vector<double> v = values;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + long(mid), v.end());
    if (v.size() % 2 == 1)
        return v[mid];
    // nth_element leaves nothing greater than v[mid] in front of it, so the lower of the two
    // middle values is the largest of that front half.
    return (v[mid] + *std::max_element(v.begin(), v.begin() + long(mid))) / 2;
}

double series::min() const {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double series::max() const {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

series time_ms(int runs, const std::function<void()>& work) {
    series s;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        s.add(elapsed_ms(t));
    }
    return s;
}

against_bare time_against_bare(int runs, const std::function<void()>& work, const std::function<void()>& bare,
                               const std::function<void()>& prepare, int bare_repeats) {
    against_bare m;
    // Remembered before the clamp turns 0 into 1. The lambdas capture bare_repeats by reference:
    // calibration runs one bare call per turn, and the count found afterwards holds for the
    // measured turns.
    const bool matched = bare_repeats == 0;
    bare_repeats = std::max(1, bare_repeats);
    const auto time_work = [&] {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        return elapsed_ms(t);
    };
    // `prepare` runs once per turn, not once per repeat, so `bare` must bear being called again
    // without it.
    const auto time_bare = [&] {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < bare_repeats; ++r)
            bare();
        return elapsed_ms(t) / bare_repeats;
    };
    if (matched) {
        // The least of three of each: the turns the machine's other work held up say nothing of the length.
        double w = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            const double tw = time_work();
            const double tb = time_bare();
            w = i == 0 ? tw : std::min(w, tw);
            b = i == 0 ? tb : std::min(b, tb);
        }
        // A work time of 12 ms against 0.5 ms bare gives 24 repeats. Bare work slower than the
        // program's still gets 1, and the cap of 1000 bounds the length of a turn. A bare time of
        // 0 leaves the count at 1.
        if (b > 0)
            bare_repeats = int(std::clamp(std::ceil(w / b), 1.0, 1000.0));
    }
    for (int i = 0; i < runs; ++i) {
        // Alternating, so that neither always meets the caches the other left.
        double w, b;
        if (i % 2 == 0) {
            w = time_work();
            b = time_bare();
        } else {
            b = time_bare();
            w = time_work();
        }
        m.work.add(w);
        m.bare.add(b);
        // The three series stay parallel, one entry per turn; a bare time of 0 is entered as ratio
        // 0 instead of dividing by it.
        m.ratio.add(b > 0 ? w / b : 0);
    }
    return m;
}

series cpu_share_percent(int stretches, int seconds) {
    // The process clock adds up the CPU time of all threads, so the share can pass 100 when
    // several cores are busy.
    const auto cpu_seconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    };
    series s;
    for (int i = 0; i < stretches; ++i) {
        const double cpu = cpu_seconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        // Divides by the measured wall time because the timer may fire late: 0.05 s of CPU over 2
        // s gives 2.5.
        s.add(100 * (cpu_seconds() - cpu) / (double(wall.nsecsElapsed()) / 1e9));
    }
    return s;
}

bool report_median(const char* what, const series& s, double target, const char* unit) {
    // The median of an empty series is 0 and would meet a ceiling, so a figure without
    // measurements counts as missed.
    const bool ok = !s.empty() && s.median() <= target;
    print_line(what, s.median(), unit, "<=", target, ok);
    print_spread(s, unit);
    return ok;
}

bool report_median_floor(const char* what, const series& s, double target, const char* unit) {
    const bool ok = !s.empty() && s.median() >= target;
    print_line(what, s.median(), unit, ">=", target, ok);
    print_spread(s, unit);
    return ok;
}

bool report_ratio(const char* what, const against_bare& m, double target) {
    // The ratio of the medians: each side's median leaves out its own turns that the machine's other work
    // held up, which a turn's own ratio can't when only one side of it was held.
    const double ratio = m.bare.median() > 0 ? m.work.median() / m.bare.median() : 0;
    // A ratio of 0 means there was no bare time to compare with, which counts as a miss and not as
    // a very good result.
    const bool ok = !m.ratio.empty() && ratio > 0 && ratio <= target;
    print_line(what, ratio, "x", "<=", target, ok);
    std::printf("    %d turns: %.2f ms against %.2f ms bare (medians); ratios %.2f to %.2f\n",
                int(m.ratio.values.size()), m.work.median(), m.bare.median(), m.ratio.min(), m.ratio.max());
    std::fflush(stdout);
    return ok;
}

bool any_missed() {
    return missed;
}

// Lets Qt prepare, bind and execute, then fetches straight from the ODBC statement, so that no
// QVariant is made per value. `q` owns that statement and must live until the last fetch.
long read_bare(transaction& t, const QString& sql, const QVariantList& params) {
    QSqlQuery q(t.database());
    q.setForwardOnly(true);
    if (!sql_run(q, sql, params))
        return -1;
    // The ODBC driver hands out its statement handle as a plain pointer.
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    // Another driver's handle has another type; the check comes before the cast that would misread
    // it.
    if (handle.metaType() != QMetaType::fromType<void*>())
        return -1;
    SQLHSTMT s = *static_cast<void* const*>(handle.constData());
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(s, &columns)))
        return -1;
    // Text is the default: a column whose type is not listed below, or could not be described, is
    // read as wide characters.
    std::vector<SQLSMALLINT> kinds(size_t(columns), SQL_C_WCHAR);
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        SQLSMALLINT type = 0;
        SQLDescribeCol(s, c, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr);
        switch (type) {
            case SQL_INTEGER:
            case SQL_SMALLINT:
            case SQL_TINYINT:
            case SQL_BIGINT:
            case SQL_BIT:
                // ODBC counts columns from 1, the vector from 0.
                kinds[c - 1] = SQL_C_SBIGINT;
                break;
            case SQL_DOUBLE:
            case SQL_FLOAT:
            case SQL_REAL:
            case SQL_NUMERIC:
            case SQL_DECIMAL:
                kinds[c - 1] = SQL_C_DOUBLE;
                break;
            case SQL_TYPE_TIMESTAMP:
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME:
                kinds[c - 1] = SQL_C_TYPE_TIMESTAMP;
                break;
            default:
                break;
        }
    }
    long rows = 0;
    char buffer[2048];
    SQLLEN indicator = 0;
    // `r` is reused for the column reads; the loop condition sets it anew for each row, and a row
    // is counted only after its columns were read.
    for (SQLRETURN r; (r = SQLFetch(s)) != SQL_NO_DATA; ++rows) {
        if (!SQL_SUCCEEDED(r))
            return -1;
        // Columns are read in ascending order, which ODBC drivers may insist on. The indicator
        // tells the bytes left before each call: with two-byte characters a text of 5000 bytes
        // reports 5000, 2954 and 908, and the third call returns plain success. Other warnings
        // don't repeat the call.
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            // A longer text comes in pieces.
            while ((r = SQLGetData(s, c, kinds[c - 1], buffer, sizeof buffer, &indicator)) ==
                       SQL_SUCCESS_WITH_INFO &&
                   kinds[c - 1] == SQL_C_WCHAR &&
                   (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof buffer))) {
            }
            if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
                return -1;
        }
    }
    return rows;
}
