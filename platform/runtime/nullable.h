#pragma once
// Values that can be null, as the program's scripts see them: null differs from empty, 0 and false,
// and text joined with null is null.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

using nstring = std::optional<QString>;
using nlong = std::optional<qint32>;
using nnumber = std::optional<double>;
using nbool = std::optional<bool>;
using ndate = std::optional<QDate>;
using ndatetime = std::optional<QDateTime>;
using ntime = std::optional<QTime>;

inline bool isnull(const auto& v) {
    return !v.has_value();
}

// a + b + ...: null as soon as one part is null.
inline nstring join(const nstring& a, const nstring& b) {
    if (!a || !b)
        return std::nullopt;
    return *a + *b;
}
template <typename... Rest>
nstring join(const nstring& a, const nstring& b, const Rest&... rest) {
    return join(join(a, b), rest...);
}

// The text itself, or the empty text for null.
inline QString text_or_empty(const nstring& s) {
    return s.value_or(QString());
}

// The runtime's Trim: leading and trailing blanks (code 32) only; tabs and line breaks stay.
inline QString trim_blanks(const QString& s) {
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}
// Characters as a database column counts them (SQLite's length(), a varchar(n) of PostgreSQL): code
// points, so a character outside the basic plane counts once, not as its two UTF-16 units.
inline qsizetype text_length(const QString& s) {
    qsizetype n = s.size();
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

inline nstring trim_blanks(const nstring& s) {
    return s ? nstring(trim_blanks(*s)) : std::nullopt;
}
