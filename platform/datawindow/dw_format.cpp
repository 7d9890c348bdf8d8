/*
 * Turns values into display text, either in a general form chosen by the value's type or after a
 * picture such as "#,##0.00". A picture is cut to its first section, then goes to the number
 * formatter or the date and time formatter according to the type of the value, not the look of the
 * picture. Types that are neither numbers nor dates ignore the picture and use their plain text.
 * Null is caught before any of this and gives empty text. No state is kept between calls.
 */
#include "platform/datawindow/dw_format.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {

// Bool is not in the list, so true and false keep their words and never reach a number picture.
bool numeric(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

QString number_general(double d) {
    // The finite test and the bound keep the cast within qint64. Whole values go through an
    // integer, which also turns negative zero into "0".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3".
    return QString::number(d, 'g', 15);
}

QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

const char* const month_names[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Starts with Monday because QDate::dayOfWeek() counts Monday as 1; callers subtract one.
const char* const day_names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

// Date and time pictures: y m d h n s tokens; "mm" after an hour or before seconds means minutes.
QString date_time(const QDate& date, const QTime& time, const QString& f) {
    // A run of one picture letter, with its lower-case letter in kind and its length in count. A
    // null kind marks literal text, and 'a' stands for am/pm.
    struct token {
        QChar kind;
        int count;
        QString literal;
    };
    std::vector<token> tokens;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        if (c == QLatin1Char('y') || c == QLatin1Char('m') || c == QLatin1Char('d') ||
            c == QLatin1Char('h') || c == QLatin1Char('s')) {
            int j = i;
            while (j < f.size() && f[j].toLower() == c)
                ++j;
            tokens.push_back({c, j - i, {}});
            i = j;
        } else if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            // All five characters are consumed at once, so the two letters m in "am/pm" are not
            // read as month tokens.
            tokens.push_back({QLatin1Char('a'), 5, {}});
            i += 5;
        } else {
            // Neighbouring literal characters are merged into one token.
            if (tokens.empty() || tokens.back().kind != QChar())
                tokens.push_back({QChar(), 0, QString(f[i])});
            else
                tokens.back().literal += f[i];
            ++i;
        }
    }
    // Found out before any output, because the am/pm marker usually stands after the hour whose
    // value it changes.
    bool twelve = false;
    for (const token& t : tokens)
        if (t.kind == QLatin1Char('a'))
            twelve = true;
    QString out;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const token& t = tokens[k];
        if (t.kind == QChar()) {
            out += t.literal;
            continue;
        }
        const char kind = t.kind.toLatin1();
        if (kind == 'm') {
            // Months and minutes share the letter m, so the nearest tokens that are not literals
            // decide. In "yyyymmdd hhmmss" the first mm lies between y and d and is the month; the
            // second follows h and is the minutes.
            bool minutes = false;
            // The index is unsigned: testing before decrementing ends the loop at zero without
            // wrapping, also when k is 0.
            for (size_t p = k; p-- > 0;) {
                if (tokens[p].kind == QChar())
                    continue;
                minutes = tokens[p].kind == QLatin1Char('h');
                break;
            }
            for (size_t n = k + 1; !minutes && n < tokens.size(); ++n) {
                if (tokens[n].kind == QChar())
                    continue;
                minutes = tokens[n].kind == QLatin1Char('s');
                break;
            }
            if (minutes) {
                out += t.count >= 2 ? two(time.minute()) : QString::number(time.minute());
                continue;
            }
            // The date must be valid here, since month() - 1 indexes the name table.
            if (t.count >= 4)
                out += QString::fromLatin1(month_names[date.month() - 1]);
            else if (t.count == 3)
                out += QString::fromLatin1(month_names[date.month() - 1]).left(3);
            else
                out += t.count == 2 ? two(date.month()) : QString::number(date.month());
            continue;
        }
        switch (kind) {
            case 'y':
                // Three or more letters give the four-digit year, fewer its last two digits: 2024
                // becomes "24".
                out += t.count >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                                    : two(date.year() % 100);
                break;
            case 'd':
                if (t.count >= 4)
                    out += QString::fromLatin1(day_names[date.dayOfWeek() - 1]);
                else if (t.count == 3)
                    out += QString::fromLatin1(day_names[date.dayOfWeek() - 1]).left(3);
                else
                    out += t.count == 2 ? two(date.day()) : QString::number(date.day());
                break;
            case 'h': {
                int h = time.hour();
                // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
                if (twelve)
                    h = h % 12 == 0 ? 12 : h % 12;
                out += t.count >= 2 ? two(h) : QString::number(h);
                break;
            }
            case 's':
                out += t.count >= 2 ? two(time.second()) : QString::number(time.second());
                break;
            case 'a':
                out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                break;
            default:
                break;
        }
    }
    return out;
}

// Number pictures: digits '0' (always shown) and '#' (shown when significant), ',' groups thousands,
// '.' starts the decimals, '%' multiplies by 100; other characters stand as they are.
QString number_picture(double value, const QString& f) {
    const int first = [&] {
        for (int i = 0; i < f.size(); ++i)
            if (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#'))
                return i;
        return -1;
    }();
    // A picture without a digit place is returned as it stands, and the value does not appear.
    if (first < 0)
        return f;
    // The body is one unbroken run of digit places, commas and points; whatever surrounds it is
    // copied literally.
    int last = first;
    for (int i = first; i < f.size(); ++i)
        if (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#') || f[i] == QLatin1Char(',') ||
            f[i] == QLatin1Char('.'))
            last = i;
        else
            break;
    const QString prefix = f.left(first);
    const QString suffix = f.mid(last + 1);
    const QString body = f.mid(first, last - first + 1);
    // Scaled before rounding, so 0.256 in "0%" becomes "26%".
    if (prefix.contains(QLatin1Char('%')) || suffix.contains(QLatin1Char('%')))
        value *= 100;
    const int dot = body.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? body : body.left(dot);
    const QString decimals = dot < 0 ? QString() : body.mid(dot + 1);
    // Each '0' after the point is a decimal that must stay, while the total number of places sets
    // the rounding.
    const int min_dec = int(decimals.count(QLatin1Char('0')));
    const int max_dec = int(decimals.size());
    const int min_int = int(whole.count(QLatin1Char('0')));
    const bool grouped = whole.contains(QLatin1Char(','));

    const bool negative = value < 0;
    // Works on the absolute value; the sign is added last so that padding and grouping see digits
    // alone. For 1234.5 in "#,##0.00" this gives "1234.50", which ends as "1,234.50".
    QString digits = QString::number(std::fabs(value), 'f', max_dec);
    QString int_part = digits, dec_part;
    if (const int p = digits.indexOf(QLatin1Char('.')); p >= 0) {
        int_part = digits.left(p);
        dec_part = digits.mid(p + 1);
    }
    // Drops zeros that only '#' places asked for: 1.5 in "0.0##" is rounded to "1.500" and trimmed
    // to "1.5".
    while (dec_part.size() > min_dec && dec_part.endsWith(QLatin1Char('0')))
        dec_part.chop(1);
    // Without a '0' before the point a zero whole part disappears, so 0.5 in "#.##" gives ".5".
    if (int_part == QLatin1String("0") && min_int == 0)
        int_part.clear();
    while (int_part.size() < min_int)
        int_part.prepend(QLatin1Char('0'));
    // Runs after the zero padding so that padded digits are grouped too: 5 in "0,000" gives
    // "0,005". Going from right to left keeps the positions still to come valid.
    if (grouped)
        for (int i = int(int_part.size()) - 3; i > 0; i -= 3)
            int_part.insert(i, QLatin1Char(','));
    QString out = int_part;
    if (!dec_part.isEmpty())
        out += QLatin1Char('.') + dec_part;
    // Zero in a picture made of '#' alone has lost all its digits by now; it still shows as "0".
    if (out.isEmpty())
        out = QStringLiteral("0");
    // Looks at the rounded text, not the value: -0.004 in "0.00" shows "0.00" without a minus.
    const bool nonzero = std::any_of(out.cbegin(), out.cend(),
                                     [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (negative && nonzero)
        out.prepend(QLatin1Char('-'));
    // The minus sits between prefix and digits.
    return prefix + out + suffix;
}

}  // namespace

QString dw_format::general(const QVariant& value) {
    if (is_null(value))
        return QString();
    if (numeric(value))
        return number_general(value.toDouble());
    // These are Qt's own patterns, where MM is the month and mm the minutes; date_time tells them
    // apart by position instead.
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        default:
            return value.toString();
    }
}

QString dw_format::apply(const QVariant& value, const QString& format) {
    if (is_null(value))
        return QString();
    QString f = format;
    // A picture may hold sections for positive;negative;zero;null: the first one serves.
    if (const int semi = f.indexOf(QLatin1Char(';')); semi >= 0)
        f = f.left(semi);
    // Tested after the cut at the semicolon, so a picture whose first section is empty also gives
    // the general form.
    if (f.isEmpty() || f.compare(QLatin1String("[general]"), Qt::CaseInsensitive) == 0)
        return general(value);
    if (numeric(value))
        return number_picture(value.toDouble(), f);
    switch (value.typeId()) {
        case QMetaType::QDate:
            return date_time(value.toDate(), QTime(0, 0), f);
        case QMetaType::QTime:
            return date_time(QDate(1900, 1, 1), value.toTime(), f);
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            return date_time(dt.date(), dt.time(), f);
        }
        default:
            return value.toString();
    }
}

bool dw_format::is_null(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

bool dw_format::is_number(const QVariant& value) {
    return numeric(value);
}
