#pragma once
// The benchmarks' way of measuring a figure and printing it against its target.
//
// A figure that depends on the machine's speed is measured several times and judged by its median. Where
// the same work can be done bare (a plain loop over the same rows, the same query read and thrown away),
// the program's work and the bare work run in turns in the same run and the target is on the median of
// their ratios: a busy machine slows both alike, so a miss means the program, not the machine.
#include <functional>
#include <vector>

#include <QString>
#include <QVariantList>

class transaction;

// Prints one line: what was measured, its value and unit, the target it must not exceed, and whether
// it was met; answers whether it was.
bool report_figure(const char* what, double value, double target, const char* unit);

// The values of one figure, measured several times.
struct series {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    bool empty() const { return values.empty(); }
    double median() const;
    double min() const;
    double max() const;
};

// Milliseconds of each of `runs` calls of `work`.
series time_ms(int runs, const std::function<void()>& work);

// The program's work against the bare work, in turns.
struct against_bare {
    series work, bare, ratio;
};
// `runs` turns of `work` and `bare`, in alternating order, each of them after an untimed `prepare`; a
// turn's bare time is the mean of `bare_repeats` calls, so that a bare loop of a microsecond or two still
// reads true. With `bare_repeats` 0, a first untimed turn sets it so that a bare turn lasts about as long
// as a work turn: on a busy machine both then meet as much of the others' load, and the ratio holds.
against_bare time_against_bare(int runs, const std::function<void()>& work, const std::function<void()>& bare,
                               const std::function<void()>& prepare = {}, int bare_repeats = 1);

// The share of one core, in percent, that the process used in each of `stretches` stretches of
// `seconds` while its event loop ran.
series cpu_share_percent(int stretches, int seconds);

// Prints the median of a series, with its spread, against a target it must not exceed.
bool report_median(const char* what, const series& s, double target, const char* unit);
// The same for a target the median must reach.
bool report_median_floor(const char* what, const series& s, double target, const char* unit);
// Prints the ratio of the work's median to the bare median against its target, and under it both medians in ms.
bool report_ratio(const char* what, const against_bare& m, double target);

// Whether any figure reported so far missed its target: the benchmark's exit status.
bool any_missed();

// The bare query: `sql` executed on `t` with `params` bound, every value of every row read through the
// ODBC driver into a plain buffer and thrown away. Answers the number of rows, -1 on an error.
long read_bare(transaction& t, const QString& sql, const QVariantList& params = {});

// The median of a figure's runs: on a shared machine a single run may be slowed by others.
double median(std::vector<double> runs);
