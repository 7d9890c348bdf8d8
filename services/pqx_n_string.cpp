/*
 * Answers questions about texts and builds changed copies of them: trims, pads, splits, replaces,
 * reads and sets keyword lists, and writes dates and amounts in Chinese. The local helpers turn
 * Qt's 0-based positions into positions from 1; searches that ignore case run on a folded copy of
 * equal length, and the positions found there cut the original text. A short overload checks its
 * arguments for null and hands on to the longest one, where the work is done. The character tests
 * are also called one character at a time by the trims, the removals and the word capitals. An
 * amount passes through fen_of for rounding and then capital_numerals for the wording.
 */
#include "services/pqx_n_string.h"

#include <QLocale>
#include <cmath>
#include <initializer_list>

#include "platform/shell/kestrum_library.h"

namespace {

// 1-based position of the first occurrence of `target` at or after `from`; 0 when there is none, when
// `from` lies beyond the end, or for an empty target (which no search may loop on).
qsizetype find(QStringView text, QStringView target, qsizetype from = 1) {
    // Callers step past the end after a match on the last characters; answering 0 there is what
    // ends their loops.
    if (target.isEmpty() || from > text.size())
        return 0;
    if (from < 1)
        from = 1;
    const qsizetype i = text.indexOf(target, from - 1);
    return i < 0 ? 0 : i + 1;
}

// One unit for one unit, so a position in the form is the same position in the text.
QString lower_form(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        c = c.toLower();
    return r;
}

// QString::toUpper would turn "ß" into "SS" and shift what follows; folding unit by unit keeps the
// length, which of_parsetoarray needs to cut the source at positions found in this form.
QString upper_form(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        c = c.toUpper();
    return r;
}

enum class text_end { start, finish };

// The text without the characters at one end that `keep` doesn't keep: the first kept one stops the cut.
template <typename Keep>
QString cut(const QString& s, text_end end, Keep keep) {
    // The kept part is [b, e), from 0. Each character goes to `keep` as a one-character text, so
    // the public tests, which take texts, can be used as the condition.
    qsizetype b = 0;
    qsizetype e = s.size();
    if (end == text_end::start) {
        while (b < e && !keep(QString(s[b])))
            ++b;
    } else {
        while (e > b && !keep(QString(s[e - 1])))
            --e;
    }
    return s.mid(b, e - b);
}

bool not_blank(const QString& c) {
    return c != QLatin1String(" ");
}

QString left_blanks_off(const QString& s) {
    return cut(s, text_end::start, not_blank);
}

// One end of a trim: with both switches every character up to the first printable non-blank, with
// nonprint alone every character up to the first printable one, with spaces alone the blanks.
QString trim_end(pqx_n_string& self, const QString& s, text_end end, bool spaces, bool nonprint) {
    // The tests are asked through `self`, so a redefined test changes the trims as well. With both
    // switches a tab and a blank before "a" both go; with nonprint alone the tab goes and the
    // blank stays, since a blank is printable.
    if (spaces && nonprint)
        return cut(s, end, [&](const QString& c) {
            const bool printable = self.of_isprintable(c) == true;
            const bool space = self.of_isspace(c) == true;
            return printable && !space;
        });
    if (nonprint)
        return cut(s, end, [&](const QString& c) { return self.of_isprintable(c) == true; });
    if (spaces)
        return cut(s, end, not_blank);
    return s;
}

// The index counts from 1 and must not be lower. Gaps are filled with empty texts, not nulls. The
// array never shrinks here, so elements beyond the last one stored keep what they held before the
// call.
void store(text_array& array, qsizetype index, const QString& value) {
    if (static_cast<qsizetype>(array.size()) < index)
        array.resize(index, QString());
    array[index - 1] = value;
}

// Both bounds of a range belong to it.
bool in_ranges(char16_t c, std::initializer_list<std::pair<char16_t, char16_t>> ranges) {
    for (const auto& [lo, hi] : ranges)
        if (c >= lo && c <= hi)
            return true;
    return false;
}

// Null for null, false for the empty text, else whether every character is in the set.
template <typename In>
nbool all_of(const nstring& s, In in) {
    if (!s)
        return std::nullopt;
    if (s->isEmpty())
        return false;
    for (const QChar c : *s)
        if (!in(c.unicode()))
            return false;
    return true;
}

// Codes 8 to 13 are the backspace, tab, line feed, vertical tab, form feed and carriage return; 32
// is the blank.
bool is_whitespace(char16_t c) {
    return (c >= 8 && c <= 13) || c == 32;
}
// ASCII alone: a Chinese character or an accented letter counts as not printable, which decides
// what the nonprint trims and of_removenonprint take away.
bool is_printable(char16_t c) {
    return c >= 32 && c <= 126;
}

// The money amount in fen, rounded half away from zero on the decimal the double stands for (its
// shortest form: 1.005 is 1.005, not 1.00499…). Nothing from 2^46 on, where a double no longer holds
// every amount of fen.
std::optional<long long> fen_of(double money) {
    if (!std::isfinite(money) || std::fabs(money) >= 70368744177664.0)
        return std::nullopt;
    // The sign is left out until the end so that rounding works on the size alone: -1.005 becomes
    // 101 fen and then -101.
    const QString text = QString::number(std::fabs(money), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // The fraction is filled up to two digits first, so 1.5 gives 100 + 50 = 150 fen and not 105.
    long long fen = whole.toLongLong() * 100 + QStringView(fraction.leftJustified(2, u'0')).left(2).toLongLong();
    // The third decimal alone decides the rounding: 1.005 gives 101, while 1.0049 stays at 100.
    if (fraction.size() > 2 && fraction[2] >= u'5')
        ++fen;
    return money < 0 ? -fen : fen;
}

const char16_t* const capital_digits[] = {u"零", u"壹", u"贰", u"叁", u"肆",
                                          u"伍", u"陆", u"柒", u"捌", u"玖"};
const char16_t* const date_digits[] = {u"○", u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九"};

// The amount of fen (not negative) in capital numerals.
QString capital_numerals(long long fen, QChar style) {
    // The units above the 元 digit, from the tens upward; they repeat every four places, and the
    // last one closes a group.
    const char16_t* const place_units[] = {u"拾", u"佰", u"仟", u"万"};
    const bool number = style == u'N';
    const QString money_units[] = {number ? QString() : QStringLiteral("分"),
                                   number ? QString() : QStringLiteral("角"),
                                   number ? QStringLiteral("点") : QStringLiteral("元")};
    // "00": at least two digits.
    const QString digits = QString::number(fen).rightJustified(2, u'0');
    // Positions count from 1 on the left: the last two digits are 角 and 分, the one at len - 2 is
    // the 元 digit, and those before it are the higher places.
    const qsizetype len = digits.size();
    auto digit_at = [&](qsizetype pos) { return digits[pos - 1].unicode() - u'0'; };

    QString rmb;
    int ten_thousands = 0;
    // Runs from the tens of 元 to the left and puts each digit with its unit in front. The 元 digit
    // is left to the later loop because its unit is written even when the digit is zero.
    for (qsizetype p = len - 3; p >= 1; --p) {
        const int digit = digit_at(p);
        QString unit = QString::fromUtf16(place_units[(len - p - 3) % 4]);
        bool group = false;
        if (unit == QStringLiteral("万")) {
            group = true;
            // Every second group mark is 亿 instead of 万: the digit four places above the 元 digit
            // gets 万, the one eight places above gets 亿, the one twelve places above gets 万 again.
            if (++ten_thousands == 2) {
                unit = QStringLiteral("亿");
                ten_thousands = 0;
            }
        }
        // A zero has no unit of its own, but a group mark must stay for the digits to its left:
        // 100000 is 壹拾零万 at this stage, and the 零 goes later.
        if (digit > 0 || group)
            rmb.prepend(unit);
        rmb.prepend(QString::fromUtf16(capital_digits[digit]));
    }
    // A 万 group of four zeros must lose its mark, or 100000001 would read 壹亿万零壹元. As `at` counts
    // from 1 and remove from 0, the first 零 stays and the three after it go with the 万; the later
    // pass folds what is left into 壹亿零壹元.
    for (qsizetype at = find(rmb, u"零零零零万"); at > 0; at = find(rmb, u"零零零零万", at))
        rmb.remove(at, 4);
    // Amounts under one 元 have two digits and skip the 元 step. 元 (or 点) is written even after a
    // zero because it parts the whole from the fraction; 角 and 分 need a digit above zero.
    for (int i = len < 3 ? 1 : 2; i >= 0; --i) {
        const int digit = digit_at(len - i);
        rmb += QString::fromUtf16(capital_digits[digit]);
        if (digit > 0 || i == 2)
            rmb += money_units[i];
    }
    // Drops a 零 that stands before another 零 or before a group mark, 元 or 点, so runs shrink to
    // one: 10.05 goes from 壹拾零元零伍分 to 壹拾元零伍分. `zero` counts from 1, so rmb[zero] is the character
    // behind it. After a removal the next character has moved into the same place, so the search
    // resumes there and not one further.
    for (qsizetype at = 1;;) {
        const qsizetype zero = find(rmb, u"零", at);
        if (zero == 0 || zero == rmb.size())
            break;
        if (QStringView(u"零万亿元点").contains(rmb[zero])) {
            rmb.remove(zero - 1, 1);
            at = zero;
        } else {
            at = zero + 1;
        }
    }
    // A 零 at the very end says nothing: 壹元伍角零 becomes 壹元伍角.
    if (rmb.endsWith(u"零"))
        rmb.chop(1);
    // A number without a fraction ends in the bare point by now, as in 壹拾贰点 for 12.
    if (number && rmb.endsWith(u"点"))
        rmb.chop(1);
    if (style == u'M' && !rmb.endsWith(u"分"))
        rmb += u"整";
    return rmb;
}

}  // namespace

// Both arguments are checked here because the library call takes plain values.
nstring pqx_n_string::zq_getpy(const nstring& as_value, const nlong& ai_flag) {
    if (!as_value || !ai_flag)
        return std::nullopt;
    return kestrum_library::zq_getpy(*as_value, *ai_flag);
}

nstring pqx_n_string::of_lefttrim(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    return of_lefttrim(as_source, true, false);
}

nstring pqx_n_string::of_lefttrim(const nstring& as_source, const nbool& ab_remove_spaces) {
    if (!as_source || !ab_remove_spaces)
        return std::nullopt;
    return of_lefttrim(as_source, ab_remove_spaces, false);
}

nstring pqx_n_string::of_lefttrim(const nstring& as_source, const nbool& ab_remove_spaces,
                                  const nbool& ab_remove_nonprint) {
    if (!as_source || !ab_remove_spaces || !ab_remove_nonprint)
        return std::nullopt;
    return trim_end(*this, *as_source, text_end::start, *ab_remove_spaces, *ab_remove_nonprint);
}

// Meant to be called again and again on the same variable: "a;b;c" with ";" answers "a" and leaves
// "b;c". Without a separator, or with an empty one, the whole text is the token and as_source
// becomes empty, not null.
nstring pqx_n_string::of_gettoken(nstring& as_source, const nstring& as_separator) {
    if (!as_source || !as_separator)
        return std::nullopt;
    // A copy, because as_source is overwritten before the token is cut.
    const QString source = *as_source;
    const qsizetype p = find(source, *as_separator);
    if (p == 0) {
        as_source = QString();
        return source;
    }
    as_source = source.right(source.size() - (p + as_separator->size() - 1));
    return source.left(p - 1);
}

nbool pqx_n_string::of_isalpha(const nstring& as_source) {
    return all_of(as_source, [](char16_t c) { return in_ranges(c, {{65, 90}, {97, 122}}); });
}

// Codes 60 to 62 are "<", "=" and ">", so "<=" and "<>" pass too.
nbool pqx_n_string::of_iscomparisonoperator(const nstring& as_source) {
    return all_of(as_source, [](char16_t c) { return in_ranges(c, {{60, 62}}); });
}

bool pqx_n_string::of_isempty(const nstring& as_source) {
    return !as_source || as_source->isEmpty();
}

// Holds when lowering changes nothing, so digits and signs don't matter: "abc1" is lower case. The
// empty text answers true here, unlike in the tests built on all_of.
nbool pqx_n_string::of_islower(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    return *as_source == lower_form(*as_source);
}

nbool pqx_n_string::of_ispunctuation(const nstring& as_source) {
    return all_of(as_source, [](char16_t c) { return QStringView(u"!\"',.:;?").contains(QChar(c)); });
}

// The empty text answers false although nothing is left of it after trimming; a text must hold at
// least one blank.
nbool pqx_n_string::of_isspace(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    if (as_source->isEmpty())
        return false;
    return trim_blanks(*as_source).isEmpty();
}

// The counterpart of of_islower, with the same answers for digits and for the empty text: true.
nbool pqx_n_string::of_isupper(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    return *as_source == upper_form(*as_source);
}

nbool pqx_n_string::of_iswhitespace(const nstring& as_source) {
    return all_of(as_source, is_whitespace);
}

nlong pqx_n_string::of_lastpos(const nstring& as_source, const nstring& as_target) {
    if (!as_source || !as_target)
        return std::nullopt;
    return of_lastpos(as_source, as_target, static_cast<qint32>(as_source->size()));
}

// Never shortens: a text already at or over the length comes back as it is, also for a negative
// length. of_fixlength is the one that cuts.
nstring pqx_n_string::of_padright(const nstring& as_source, const nlong& al_length) {
    if (!as_source || !al_length)
        return std::nullopt;
    if (*al_length <= as_source->size())
        return as_source;
    return *as_source + QString(*al_length - as_source->size(), u' ');
}

nstring pqx_n_string::of_trim(const nstring& as_source, const nbool& ab_remove_spaces,
                              const nbool& ab_remove_nonprint) {
    if (!as_source || !ab_remove_spaces || !ab_remove_nonprint)
        return std::nullopt;
    // Runs through both one-sided trims, so a descendant's version of either takes part. The
    // blanks-only case below doesn't call them.
    if (*ab_remove_nonprint)
        return of_righttrim(of_lefttrim(as_source, ab_remove_spaces, ab_remove_nonprint), ab_remove_spaces,
                            ab_remove_nonprint);
    if (*ab_remove_spaces)
        return trim_blanks(*as_source);
    return as_source;
}

// "a=1;b=2" with keyword "a", value "9" and separator ";" becomes "a=9;b=2". Blanks between the
// keyword and "=" are kept, those after "=" go with the old value. An empty keyword is never found
// and answers -1.
nlong pqx_n_string::of_setkeyvalue(nstring& as_source, const nstring& as_keyword, const nstring& as_keyvalue,
                                   const nstring& as_separator) {
    if (!as_source || !as_keyword || !as_keyvalue || !as_separator)
        return std::nullopt;
    // All changes are made on a copy; as_source is written once at the end, and stays untouched
    // when nothing was set.
    QString s = *as_source;
    const QString keyword = lower_form(*as_keyword);
    const QString& value = *as_keyvalue;
    const QString& separator = *as_separator;
    qint32 answer = -1;
    qsizetype from = 1;
    for (;;) {
        // The lower form is made anew on each round because s changes with every value set.
        const qsizetype k = find(lower_form(s), keyword, from);
        if (k == 0)
            break;
        // A keyword without "=" behind it is passed over: the next search starts one place
        // further.
        from = k + 1;
        if (!left_blanks_off(s.mid(k - 1 + keyword.size())).startsWith(u'='))
            continue;
        const qsizetype e = find(s, u"=", k + 1);
        // The old value ends before the next separator, or at the end of the text when none
        // follows.
        const qsizetype sep = find(s, separator, e + 1);
        if (sep > 0)
            s = s.left(e) + value + separator + s.mid(sep + separator.size() - 1);
        else
            s = s.left(e) + value;
        answer = 1;
        // Behind the new value: a value that itself holds "keyword=" is not set again.
        from = e + value.size() + 1;
    }
    if (answer == 1)
        as_source = s;
    return answer;
}

// Asks of_iswhitespace for each character, so a descendant's idea of white space counts here too.
nstring pqx_n_string::of_removewhitespace(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    QString r;
    for (const QChar c : *as_source)
        if (of_iswhitespace(QString(c)) != true)
            r += c;
    return r;
}

// Leading and doubled delimiters give empty elements, a trailing one doesn't: "a,,b" gives 3 and
// "a,b," gives 2. Blank text answers 0 and leaves the array alone. The array isn't emptied first,
// so go by the count and not by its size.
nlong pqx_n_string::of_parsetoarray(const nstring& as_source, const nstring& as_delimiter,
                                    text_array& as_array) {
    if (!as_source || !as_delimiter)
        return std::nullopt;
    const QString& source = *as_source;
    if (trim_blanks(source).isEmpty())
        return 0;
    const QString upper = upper_form(source);
    const QString delimiter = upper_form(*as_delimiter);
    qsizetype p = find(upper, delimiter);
    // An empty delimiter ends up here too: the whole text is then the one element.
    if (p == 0) {
        store(as_array, 1, source);
        return 1;
    }
    qint32 count = 0;
    qsizetype start = 1;
    while (p > 0) {
        store(as_array, ++count, source.mid(start - 1, p - start));
        start = p + delimiter.size();
        p = find(upper, delimiter, start);
    }
    const QString rest = source.mid(start - 1);
    if (!rest.isEmpty())
        store(as_array, ++count, rest);
    return count;
}

nstring pqx_n_string::of_globalreplace(const nstring& as_source, const nstring& as_old, const nstring& as_new,
                                       const nbool& ab_ignorecase) {
    if (!as_source || !as_old || !as_new || !ab_ignorecase)
        return std::nullopt;
    if (as_old->isEmpty())
        return as_source;
    // Replaced text is never searched again, so one pass over the original does it.
    const QString& source = *as_source;
    const QString search = *ab_ignorecase ? lower_form(source) : source;
    const QString old = *ab_ignorecase ? lower_form(*as_old) : *as_old;
    QString result;
    // `done` is the first position not copied yet. The search runs on the folded text, but pieces
    // are copied from the source, so their case survives: "aXbx" with "x" replaced by "-" gives
    // "a-b-".
    qsizetype done = 1;
    for (qsizetype p = find(search, old); p > 0; p = find(search, old, done)) {
        result += QStringView(source).mid(done - 1, p - done);
        result += *as_new;
        done = p + old.size();
    }
    result += QStringView(source).mid(done - 1);
    return result;
}

// Without the switch, case is ignored.
nstring pqx_n_string::of_globalreplace(const nstring& as_source, const nstring& as_old,
                                       const nstring& as_new) {
    if (!as_source || !as_old || !as_new)
        return std::nullopt;
    return of_globalreplace(as_source, as_old, as_new, true);
}

// Quotation marks inside the text stay as they are.
nstring pqx_n_string::of_quote(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    return u'"' + *as_source + u'"';
}

nlong pqx_n_string::of_countoccurrences(const nstring& as_source, const nstring& as_target) {
    if (!as_source || !as_target)
        return std::nullopt;
    // Without the switch, case is ignored, as in of_globalreplace.
    return of_countoccurrences(as_source, as_target, true);
}

nlong pqx_n_string::of_countoccurrences(const nstring& as_source, const nstring& as_target,
                                        const nbool& ab_ignorecase) {
    if (!as_source || !as_target || !ab_ignorecase)
        return std::nullopt;
    const QString source = *ab_ignorecase ? lower_form(*as_source) : *as_source;
    const QString target = *ab_ignorecase ? lower_form(*as_target) : *as_target;
    qint32 count = 0;
    // Goes on behind the whole match, so matches don't overlap: "aa" occurs once in "aaa".
    for (qsizetype p = find(source, target); p > 0; p = find(source, target, p + target.size()))
        ++count;
    return count;
}

nstring pqx_n_string::of_getkeyvalue(const nstring& as_source, const nstring& as_keyword,
                                     const nstring& as_separator) {
    if (!as_source || !as_keyword || !as_separator)
        return std::nullopt;
    QString s = *as_source;
    const QString keyword = lower_form(*as_keyword);
    // Each round cuts s behind the keyword just found, so the loop ends even when no "=" follows.
    // For "b" in "a=1;b = 2 ;c=3", s becomes "= 2 ;c=3", the separator is at 5, and the three
    // characters between are trimmed to "2".
    for (;;) {
        const qsizetype p = find(lower_form(s), keyword);
        if (p == 0)
            return QString();
        s = left_blanks_off(s.mid(p - 1 + keyword.size()));
        if (s.startsWith(u'=')) {
            const qsizetype q = find(s, *as_separator, 2);
            return trim_blanks(q > 0 ? s.mid(1, q - 2) : s.mid(1));
        }
    }
}

nbool pqx_n_string::of_isalphanum(const nstring& as_source) {
    return all_of(as_source, [](char16_t c) { return in_ranges(c, {{48, 57}, {65, 90}, {97, 122}}); });
}

nbool pqx_n_string::of_isarithmeticoperator(const nstring& as_source) {
    return all_of(as_source, [](char16_t c) { return QStringView(u"()*+-/^").contains(QChar(c)); });
}

// The four ranges are the printable ASCII characters that are neither letters, digits nor the
// blank.
nbool pqx_n_string::of_isformat(const nstring& as_source) {
    return all_of(as_source, [](char16_t c) {
        return in_ranges(c, {{33, 47}, {58, 64}, {91, 96}, {123, 126}});
    });
}

nbool pqx_n_string::of_isprintable(const nstring& as_source) {
    return all_of(as_source, is_printable);
}

// The match must begin at or before al_start but may reach past it: "bc" in "abcabc" is found at 5
// from start 5 and at 2 from start 4. A start of 0 means the end; a negative one finds nothing.
nlong pqx_n_string::of_lastpos(const nstring& as_source, const nstring& as_target, const nlong& al_start) {
    if (!as_source || !as_target || !al_start)
        return std::nullopt;
    const QString& source = *as_source;
    const QString& target = *as_target;
    if (source.isEmpty() || target.isEmpty())
        return 0;
    qsizetype start = *al_start == 0 ? source.size() : *al_start;
    // Positions beyond the end find nothing: a start there acts as the end.
    if (start > source.size())
        start = source.size();
    for (qsizetype p = start; p >= 1; --p)
        if (QStringView(source).mid(p - 1).startsWith(target))
            return static_cast<qint32>(p);
    return 0;
}

// Pushes the text to the right: "7" at length 3 becomes two blanks and "7". Longer texts come back
// uncut.
nstring pqx_n_string::of_padleft(const nstring& as_source, const nlong& al_length) {
    if (!as_source || !al_length)
        return std::nullopt;
    if (*al_length <= as_source->size())
        return as_source;
    return QString(*al_length - as_source->size(), u' ') + *as_source;
}

// Chinese characters go as well, since of_isprintable accepts codes 32 to 126 alone.
nstring pqx_n_string::of_removenonprint(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    QString r;
    for (const QChar c : *as_source)
        if (of_isprintable(QString(c)) == true)
            r += c;
    return r;
}

nstring pqx_n_string::of_righttrim(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    return of_righttrim(as_source, true, false);
}

nstring pqx_n_string::of_righttrim(const nstring& as_source, const nbool& ab_remove_spaces) {
    if (!as_source || !ab_remove_spaces)
        return std::nullopt;
    return of_righttrim(as_source, ab_remove_spaces, false);
}

nstring pqx_n_string::of_righttrim(const nstring& as_source, const nbool& ab_remove_spaces,
                                   const nbool& ab_remove_nonprint) {
    if (!as_source || !ab_remove_spaces || !ab_remove_nonprint)
        return std::nullopt;
    return trim_end(*this, *as_source, text_end::finish, *ab_remove_spaces, *ab_remove_nonprint);
}

nstring pqx_n_string::of_trim(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    return of_trim(as_source, true, false);
}

nstring pqx_n_string::of_trim(const nstring& as_source, const nbool& ab_remove_spaces) {
    if (!as_source || !ab_remove_spaces)
        return std::nullopt;
    return of_trim(as_source, ab_remove_spaces, false);
}

// Lowers everything first, then raises each letter that follows a non-letter or starts the text:
// "hello wORLD" becomes "Hello World". Whatever of_isalpha refuses ends a word, so digits and
// apostrophes do too: "a1b" becomes "A1B".
nstring pqx_n_string::of_wordcap(const nstring& as_source) {
    if (!as_source)
        return std::nullopt;
    QString s = lower_form(*as_source);
    bool cap_next = true;
    for (QChar& c : s) {
        if (of_isalpha(QString(c)) != true) {
            cap_next = true;
        } else if (cap_next) {
            c = c.toUpper();
            cap_next = false;
        }
    }
    return s;
}

QString pqx_n_string::of_substr(const nstring& as_string, const nstring& as_startflag,
                                const nstring& as_endflag) {
    // The fixed step of 2 below relies on markers of this length. A null marker passes this test
    // and is answered by the next one.
    if ((as_startflag && as_startflag->size() != 2) || (as_endflag && as_endflag->size() != 2))
        return QString();
    if (!as_string || as_string->isEmpty() || !as_startflag || !as_endflag)
        return QString();
    // Both markers are searched from the beginning of the text, so an end marker that first occurs
    // before the start marker gives "". In "#1ab#2" the text runs from 3 up to 5, which is "ab";
    // "#1#2" gives "".
    const qsizetype end = find(*as_string, *as_endflag);
    qsizetype start = find(*as_string, *as_startflag);
    if (start == 0 || end == 0)
        return QString();
    start += 2;
    return end > start ? as_string->mid(start - 1, end - start) : QString();
}

// The separator goes between elements, not after the last; an empty array gives the empty text,
// not null.
nstring pqx_n_string::of_arraytostring(const text_array& as_word, const nstring& as_splitstr) {
    nstring result = QString();
    for (size_t i = 0; i < as_word.size(); ++i) {
        result = join(result, as_word[i]);
        if (i + 1 < as_word.size())
            result = join(result, as_splitstr);
    }
    return result;
}

// The separator must match one character exactly, case included. A null separator, or one of
// another length, never matches, so the whole trimmed text becomes one element. A null text
// answers 0, and the array isn't emptied first.
nlong pqx_n_string::of_stringtoarray(text_array& as_word, const nstring& as_string,
                                     const nstring& as_splitstr) {
    if (!as_string)
        return 0;
    const QString text = trim_blanks(*as_string);
    QString word;
    qint32 count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (as_splitstr && QString(text[i]) == *as_splitstr) {
            store(as_word, ++count, word);
            word.clear();
        } else {
            word += text[i];
        }
        // The last word has no separator behind it and is stored here. After a trailing separator
        // the word is empty and nothing is added: "a,b," gives 2.
        if (i == text.size() - 1 && !word.isEmpty())
            store(as_word, ++count, word);
    }
    return count;
}

// Counts UTF-16 units, so a character outside the basic plane counts twice. A null text answers 0.
nlong pqx_n_string::of_getchinesenums(const nstring& as_source) {
    qint32 count = 0;
    if (as_source)
        for (const QChar c : *as_source)
            if (c.unicode() >= 128)
                ++count;
    return count;
}

nstring pqx_n_string::of_fixlength(const nstring& as_source, const nlong& ai_length) {
    if (!as_source || !ai_length)
        return std::nullopt;
    // A negative length acts as 0 and gives the empty text.
    const qsizetype length = std::max<qint32>(0, *ai_length);
    if (as_source->size() < length)
        return as_source->leftJustified(length, u' ');
    return as_source->left(length);
}

// Calls the virtual zq_getpy, so replacing that one changes this one.
nstring pqx_n_string::of_getchinesepy(const nstring& as_input, const nlong& ai_flag) {
    return zq_getpy(as_input, ai_flag);
}

QString pqx_n_string::of_getchinesedate(const ndate& adt_date) {
    // Four digits of the table for the year, no more, no sign.
    if (!adt_date || !adt_date->isValid() || adt_date->year() < 1 || adt_date->year() > 9999)
        return QString();
    // Always eight digits after the year check, so the fixed positions below hold: 0 to 3 the
    // year, 4 and 5 the month, 6 and 7 the day.
    const QString d = adt_date->toString(QStringLiteral("yyyyMMdd"));
    auto digit = [&](qsizetype i) { return QString::fromUtf16(date_digits[d[i].unicode() - u'0']); };
    QString r;
    for (qsizetype i = 0; i < 4; ++i)
        r += digit(i);
    r += u"年";
    // The months 10 to 12 start with 十 and a zero behind it isn't written: 10 is 十, 12 is 十二,
    // while 01 is just 一.
    if (d[4] == u'1')
        r += u"十";
    if (d[5] != u'0')
        r += digit(5);
    r += u"月";
    const QString dd = d.mid(6, 2);
    const int day = dd.toInt();
    if (day >= 1 && day <= 9) {
        r += digit(7);
    } else if (dd == QStringLiteral("10")) {
        // Both sides have two digits, so comparing them as texts orders them like numbers. 15
        // becomes 十五 without a 一 in front, 20 becomes 二十 and 25 becomes 二十五.
        r += u"十";
    } else if (dd > QStringLiteral("10") && dd < QStringLiteral("20")) {
        r += QStringLiteral("十") + digit(7);
    } else if (dd == QStringLiteral("20") || dd == QStringLiteral("30")) {
        r += digit(6) + QStringLiteral("十");
    } else {
        r += digit(6) + QStringLiteral("十") + digit(7);
    }
    return r + QStringLiteral("日");
}

// 1234.5 gives 壹仟贰佰叁拾肆元伍角整 for 'M' and 壹仟贰佰叁拾肆点伍 for 'N'. A null style is like any other
// character: money units without 整.
nstring pqx_n_string::of_numtocap(const nnumber& money, const std::optional<QChar>& style) {
    if (!money)
        return std::nullopt;
    const auto fen = fen_of(*money);
    if (!fen)
        return std::nullopt;
    const QString digits = capital_numerals(std::llabs(*fen), style.value_or(QChar()));
    // The sign is taken from the rounded amount, so -0.001 gets no 负.
    return *fen < 0 ? QStringLiteral("负") + digits : digits;
}

// Any code above 127 counts, so "é" answers true as well. Null answers false.
bool pqx_n_string::of_ischinese(const nstring& as_text) {
    if (as_text)
        for (const QChar c : *as_text)
            if (c.unicode() > 127)
                return true;
    return false;
}

QString pqx_n_string::of_getchnweek(const ndate& adt_date) {
    if (!adt_date || !adt_date->isValid())
        return QString();
    static const char16_t* const names[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                            u"星期四", u"星期五", u"星期六"};
    // dayOfWeek: 1 Monday ... 7 Sunday.
    return QString::fromUtf16(names[adt_date->dayOfWeek() % 7]);
}
