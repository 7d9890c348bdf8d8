/*
 * Replaces four macros of a broadcast text with values in one of two languages. The language is
 * settled once, then replace_all runs for name, date, time and week in that order, each pass over
 * the result of the one before. A "%Date" inside an inserted name is therefore expanded by the
 * next pass.
 */
#include "mainwindow/broadcast/bc_f_trans.h"

#include <functional>

#include "app/globals.h"
#include "platform/runtime/runtime_clock.h"
#include "services/pqx_n_string.h"

namespace {

QString chinese_period(const QTime& t) {
    const int h = t.hour();
    // The first limit above the hour wins, so the limits must keep rising: hour 12 fails h < 11
    // and passes h < 13.
    if (h < 5)
        return QStringLiteral("夜里");
    if (h < 8)
        return QStringLiteral("早上");
    if (h < 11)
        return QStringLiteral("上午");
    if (h < 13)
        return QStringLiteral("中午");
    if (h < 18)
        return QStringLiteral("下午");
    return QStringLiteral("晚上");
}

QString minutes(const QTime& t) {
    return QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString name_value(bool chinese) {
    return chinese ? gs_regchnname : gs_regengname;
}

QString date_value(bool chinese) {
    const QDate d = runtime_clock::today();
    // The Chinese date has no leading zeros: month 3 is "3" here and "03" in the form below.
    if (chinese)
        return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString time_value(bool chinese) {
    const QTime t = runtime_clock::time_now();
    // The hour stays on the 24-hour clock behind the period word: 15:05 gives "下午15:05".
    if (chinese)
        return chinese_period(t) + QString::number(t.hour()) + QLatin1Char(':') + minutes(t);
    // Hours 0 and 12 both become 12: 0:05 is "12:05 am" and 12:05 is "12:05 pm".
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(h12) + QLatin1Char(':') + minutes(t) +
           (t.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

QString week_value(bool chinese) {
    const QDate d = runtime_clock::today();
    if (chinese)
        return pqx_n_string().of_getchnweek(d);
    static const char* const names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the index is one less.
    return QString::fromLatin1(names[d.dayOfWeek() - 1]);
}

// Every occurrence, left to right; the value is worked out (and the clock read) only when the macro
// occurs.
void replace_all(QString& text, const QString& macro, const std::function<QString()>& value_of) {
    qsizetype pos = text.indexOf(macro);
    if (pos < 0)
        return;
    // Worked out once, so that all occurrences in a text get the same value even if the clock
    // moves on.
    const QString value = value_of();
    while (pos >= 0) {
        text.replace(pos, macro.size(), value);
        // Goes on behind the inserted value; a value holding its own macro would otherwise be
        // replaced without end.
        pos = text.indexOf(macro, pos + value.size());
    }
}

}  // namespace

QString bc_f_trans(const QString& as_content, const QString& as_language) {
    // An exact match: "chn" in small letters gives the English forms.
    const bool chinese = as_language == QLatin1String("CHN");
    QString text = as_content;
    replace_all(text, QStringLiteral("%Name"), [&] { return name_value(chinese); });
    replace_all(text, QStringLiteral("%Date"), [&] { return date_value(chinese); });
    replace_all(text, QStringLiteral("%Time"), [&] { return time_value(chinese); });
    replace_all(text, QStringLiteral("%Week"), [&] { return week_value(chinese); });
    return text;
}
