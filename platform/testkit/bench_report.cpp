#include "platform/testkit/bench_report.h"

#include <algorithm>
#include <cstdio>

bool report_figure(const char* what, double value, double target, const char* unit) {
    const bool ok = value <= target;
    std::printf("%-52s %10.2f %-6s (target <= %.2f)  %s\n", what, value, unit, target, ok ? "ok" : "MISSED");
    return ok;
}

double median(std::vector<double> runs) {
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}
