/*
 * Packs a list of values into one marked string and reads a single value back out of it. Writing
 * doubles each "#" of a value; reading walks from the start and takes "##" as a pair before it
 * looks for a marker, so the two undo each other.
 */
#include "foundation/window_parm.h"

namespace {

bool is_marker_digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

QString make_parm(const QStringList& fields) {
    QString parm;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        parm += QLatin1Char('#') + QString::number(i + 1);
        QString value = fields.at(i);
        // The single value "a#3" gives "#1a##3#2".
        parm += value.replace(QLatin1Char('#'), QLatin1String("##"));
    }
    parm += QLatin1Char('#') + QString::number(fields.size() + 1);
    return parm;
}

QString parm_field(const QString& parm, int pos) {
    // The end marker is the digit pos + 1, so 8 is the last position whose end marker still has
    // one digit.
    if (pos < 0 || pos > 8)
        return QString();
    const QChar start = QChar(u'0' + pos);
    const QChar end = QChar(u'0' + pos + 1);
    bool inside = false;
    QString value;
    for (qsizetype i = 0; i < parm.size(); ++i) {
        const QChar c = parm.at(i);
        const QChar next = i + 1 < parm.size() ? parm.at(i + 1) : QChar();
        if (c == QLatin1Char('#') && next == QLatin1Char('#')) {
            // An escaped "#" of a value.
            if (inside)
                value += c;
            // Steps over the second "#" as well; in "a##3" it would otherwise pair with the "3"
            // and look like a marker.
            ++i;
        } else if (c == QLatin1Char('#') && is_marker_digit(next)) {
            if (!inside && next == start) {
                inside = true;
            } else if (inside && next == end) {
                return value;
            } else if (inside) {
                // Another marker inside the field: spelled by hand out of order, kept as text.
                value += c;
                value += next;
            }
            ++i;
        } else if (inside) {
            value += c;
        }
    }
    // Also reached when the field began but its end marker never came: the text gathered so far is
    // dropped.
    return QString();
}
