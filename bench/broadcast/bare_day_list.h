#pragma once
// The broadcast day list's expansion done bare, for the benchmarks to measure the engine against: the
// day's tasks read into plain values, then every task's times from its begin up to its end in steps of
// its interval (its begin alone without one), each kept when not yet past, sorted by time, level and
// task number.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "platform/datawindow/datastore.h"
#include "platform/sql/transaction.h"

struct bare_task {
    int begin, end, interval, level, task;
};

// The tasks of the day list that run on `weekday`.
inline std::vector<bare_task> bare_tasks(const datastore& day, int weekday) {
    const auto minute = [&](long row, const char* column) {
        const QTime t = sql_datetime(day.getitem(row, QString::fromLatin1(column))).time();
        return t.isValid() ? t.hour() * 60 + t.minute() : -1;
    };
    const auto number = [&](long row, const QString& column) {
        return int(day.getitemnumber(row, column).value_or(0));
    };
    const QString flag = QStringLiteral("weekflag%1").arg(weekday);
    std::vector<bare_task> tasks;
    for (long row = 1; row <= day.rowcount(); ++row)
        if (number(row, flag) != 0)
            tasks.push_back(
                {minute(row, "begtime"), minute(row, "endtime"), number(row, QStringLiteral("interval")),
                 number(row, QStringLiteral("tasklevel")), number(row, QStringLiteral("taskid"))});
    return tasks;
}

// The number of lines from minute `now` on.
inline size_t bare_day_lines(const std::vector<bare_task>& tasks, int now) {
    struct line {
        int minute, level, task;
    };
    std::vector<line> lines;
    for (const bare_task& t : tasks) {
        if (t.interval <= 0) {
            if (t.begin >= now)
                lines.push_back({t.begin, t.level, t.task});
            continue;
        }
        for (int m = t.begin; m <= t.end; m += t.interval)
            if (m >= now)
                lines.push_back({m, t.level, t.task});
    }
    std::sort(lines.begin(), lines.end(), [](const line& a, const line& b) {
        if (a.minute != b.minute)
            return a.minute < b.minute;
        if (a.level != b.level)
            return a.level < b.level;
        return a.task < b.task;
    });
    return lines.size();
}
