/*
 * Trims plain blanks from a text and cuts out what lies between two markers, returning a new text
 * each time.
 */
#include "foundation/text_fields.h"

QString trim_blanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString marker_field(const QString& text, const QString& start_marker, const QString& end_marker) {
    if (start_marker.size() != 2 || end_marker.size() != 2 || text.isEmpty())
        return QString();
    const qsizetype start = text.indexOf(start_marker);
    const qsizetype end = text.indexOf(end_marker);
    if (start < 0 || end < 0)
        return QString();
    const qsizetype from = start + 2;
    // Covers markers that touch ("#1#2" has from 2 and end 2) and an end marker that stands before
    // the start marker.
    if (end <= from)
        return QString();
    return text.mid(from, end - from);
}
