/*
 * Checks the expression, pattern and format code of the data window through tables of short inputs
 * and expected texts. The expression tests share one fixed set of columns and one fixed row:
 * eval() compiles a text against the columns, evaluates it on the row, and turns the outcome into
 * a string. Texts that don't compile and results that are null become the markers <invalid> and
 * <null>, so one table can hold successes and failures alike. Patterns and display formats are
 * called directly, without a row.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/datawindow/dw_expression.h"
#include "platform/datawindow/dw_format.h"
#include "platform/datawindow/dw_pattern.h"

namespace {

// The order in which the columns are added fixes their numbers: probe_context::column answers by
// the same positions from 0, while an expression counts from 1, so "#2" is n. A column put in the
// middle shifts both.
dw_object probe_object() {
    dw_object o(QStringLiteral("probe"));
    o.add_column({.name = QStringLiteral("name"), .type = QStringLiteral("char(50)")});
    o.add_column({.name = QStringLiteral("n"), .type = QStringLiteral("long")});
    o.add_column({.name = QStringLiteral("t"), .type = QStringLiteral("datetime")});
    o.add_column({.name = QStringLiteral("empty"), .type = QStringLiteral("char(10)")});
    o.add_compute(QStringLiteral("twice"), dw_band::detail, {}, QStringLiteral("n * 2"));
    return o;
}

// One row: name "It's 张三", n 7, t 2014-06-12 08:05:09, empty null; row number 4.
class probe_context : public dw_expression::context {
  public:
    // Keeps only a reference, so the object must outlive the context.
    explicit probe_context(const dw_object& o) : o_(o) {}
    QVariant column(int index) const override {
        switch (index) {
            case 0:
                return QStringLiteral("It's 张三");
            case 1:
                return 7;
            case 2:
                return QDateTime(QDate(2014, 6, 12), QTime(8, 5, 9));
            // Column 3, "empty", ends here: an invalid QVariant is how a null value reaches the
            // evaluator.
            default:
                return QVariant();
        }
    }
    // Compiles the item's expression on each call and evaluates it on this same context, so a
    // computed item sees the same row: "twice" is "n * 2", reads column 1 and gives 14.
    QVariant compute(int item) const override {
        return dw_expression(o_.items[item].attr(QStringLiteral("expression")), o_).evaluate(*this);
    }
    long row() const override { return 4; }
    // One attribute is known; "!" stands for the rest, and the match is exact, so 'name.X' gets
    // "!" as well.
    QString describe(const QString& a) const override { return a == QLatin1String("name.x") ? "120" : "!"; }

  private:
    const dw_object& o_;
};

// Gives the result as display text, with validity tested before evaluation so that a text that
// fails to compile is told apart from one that yields null.
QString eval(const QString& text) {
    // A named local, because both the expression and the context are built on it and use it until
    // the value is out.
    const dw_object o = probe_object();
    const dw_expression e(text, o);
    if (!e.valid())
        return QStringLiteral("<invalid>");
    const QVariant v = e.evaluate(probe_context(o));
    // Both forms of null count: a QVariant without a type and a typed one whose value is null.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    return dw_format::general(v);
}

struct expression_case {
    const char* text;
    const char* expected;
};

TEST(dw_expression, evaluates_the_language_the_lists_use) {
    // Three cases worth tracing: row 4 gives mod 0, so the first colour is taken, 236 + 236 * 256
    // + 230 * 65536 = 15133932; "twice + #2" is 14 + 7 = 21; and comparing with a null gives null,
    // yet null or true is true. In a quoted text ~' stands for a quote.
    const expression_case cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"-n + 10", "3"},
        {"10 / 4", "2.5"},
        {"1 / 0", "<null>"},
        {"'ab' + 'cd'", "abcd"},
        {"n = 7 and name <> 'x'", "true"},
        {"not n > 7 or 1 = 2", "true"},
        {"n >= 7 and n <= 7", "true"},
        {"empty = 'a'", "<null>"},
        {"isnull(empty)", "true"},
        {"empty = 'a' or n = 7", "true"},
        {"name like 'it~'s%'", "true"},
        {"name like '%张_'", "true"},
        {"name like 'It'", "false"},
        {"'Song 9999' like '%sONG 99_9%'", "true"},
        {"'Kelvin' like '\u212Aelvin'", "true"},  // the Kelvin sign folds to k
        {"'strasse' like 'STRA\u017FSE'", "true"},  // so does the long s to s
        {"'Song 9989' like '%song 9999%'", "false"},
        {"if(mod(getrow(),2)=0,rgb(236,236,230),rgb(255,255,255))", "15133932"},
        {"if(mod(n,2)=0,'even','odd')", "odd"},
        {"string(n,'0')", "7"},
        {"string(3.14159,'0.00')", "3.14"},
        {"string(1234567,'#,##0')", "1,234,567"},
        {"string(t,'hh:mm')", "08:05"},
        {"string(t,'yyyy.mm.dd')", "2014.06.12"},
        {"string(t,'yyyy-mm-dd')", "2014-06-12"},
        {"string(t,'yyyymmdd hhmmss')", "20140612 080509"},
        {"string(t,'yyyy.mm.dd') + '-' + string(t,'hh:mm')", "2014.06.12-08:05"},
        {"integer('42') + integer(3.9)", "45"},
        {"integer(describe('name.x')) + 10", "130"},
        {"Integer(Describe('name.X')) - 70", "-70"},  // an attribute it does not know: "!" reads as 0
        {"twice + #2", "21"},
        {"upper(name)", "<invalid>"},
        {"n +", "<invalid>"},
        {"'unterminated", "<invalid>"},
        {"nosuchcolumn = 1", "<invalid>"},
        {"mod(1)", "<invalid>"},
        {"n = 7 )", "<invalid>"},
    };
    // Both sides go through fromUtf8 because the tables hold non-ASCII text as plain chars; the
    // source text is printed on failure to identify the case.
    for (const auto& c : cases)
        EXPECT_EQ(eval(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(dw_expression, invalid_text_reports_an_error_and_evaluates_to_null) {
    const dw_object o = probe_object();
    const dw_expression e(QStringLiteral("name = 'a"), o);
    EXPECT_FALSE(e.valid());
    EXPECT_FALSE(e.error().isEmpty());
    // Evaluating an expression that didn't compile is allowed and yields an invalid QVariant.
    EXPECT_FALSE(e.evaluate(probe_context(o)).isValid());
    EXPECT_FALSE(dw_expression(QString(), o).valid());
}

TEST(dw_expression, literal_keeps_any_text_one_value) {
    const dw_object o = probe_object();
    // Each text holds something that could end or alter a quoted literal: both kinds of quote, the
    // ~ escape character, a tab, and a piece of expression syntax. It has to come back unchanged
    // as a single value.
    for (const QString& text :
         {QStringLiteral("It's 张三"), QStringLiteral("a~b"), QStringLiteral("say \"hi\"'"),
          QStringLiteral("tab\there"), QStringLiteral("'),x=('"), QString()}) {
        const dw_expression e(dw_expression::literal(text), o);
        // ASSERT rather than EXPECT, since the value of an expression that didn't compile says
        // nothing about the literal.
        ASSERT_TRUE(e.valid()) << text.toStdString();
        EXPECT_EQ(e.evaluate(probe_context(o)).toString(), text);
    }
    // The same literal inside a larger expression: it must end where it should for the comparison
    // to see it as one operand.
    EXPECT_EQ(eval(QStringLiteral("name = ") + dw_expression::literal(QStringLiteral("It's 张三"))),
              QStringLiteral("true"));
}

struct pattern_case {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(dw_pattern, runtime_pattern_set) {
    // A pattern matches anywhere in the text unless ^ or $ ties it down. Parentheses, braces and |
    // are ordinary characters here, unlike in common regular expressions: "a|b" finds "a|b" but
    // not "b".
    const pattern_case cases[] = {
        {"love", "I love you", true},
        {"^love", "I love you", false},
        {"^I", "I love you", true},
        {"you$", "I love you", true},
        {"l.ve", "I live", true},
        {"[0-9]+", "track 12", true},
        {"^[^0-9]*$", "track 12", false},
        {"colou?r", "color", true},
        {"ab*c", "ac", true},
        {"a+b", "b", false},
        {"\\.mp3$", "song.mp3", true},
        {"\\.mp3$", "songxmp3", false},
        {"(x)", "(x)", true},
        {"a|b", "a|b", true},
        {"a|b", "b", false},
        {"{2}", "x{2}", true},
        {"It's", "It's me", true},
        {"张", "张三", true},
        {"", "anything", true},
        // malformed patterns match nothing and never throw
        {"[abc", "abc", false},
        {"*abc", "abc", false},
        {"abc\\", "abc", false},
        {"+", "+", false},
    };
    for (const auto& c : cases) {
        const dw_pattern p(QString::fromUtf8(c.pattern));
        EXPECT_EQ(p.matches(QString::fromUtf8(c.text)), c.matches) << c.pattern << " / " << c.text;
    }
    EXPECT_FALSE(dw_pattern(QStringLiteral("[abc")).valid());
    EXPECT_TRUE(dw_pattern(QStringLiteral("[abc]")).valid());
}

// A broken pattern counts as no match, whereas a null text makes the result null; the two must not
// be merged.
TEST(dw_expression, match_with_an_invalid_pattern_is_false) {
    EXPECT_EQ(eval(QStringLiteral("match(name, '^It')")), QStringLiteral("true"));
    EXPECT_EQ(eval(QStringLiteral("match(name, '[unclosed')")), QStringLiteral("false"));
    EXPECT_EQ(eval(QStringLiteral("match(empty, 'x')")), QStringLiteral("<null>"));
}

// The value is a QVariant because the same format call takes numbers, dates, times, text and null.
struct format_case {
    QVariant value;
    const char* format;
    const char* expected;
};

TEST(dw_format, display_formats) {
    // Edge cases: -0.4 rounds to "0" without a minus sign, "mm" means minutes after hours but
    // months in a date, text passes through a number format unchanged, and null gives an empty
    // text.
    const format_case cases[] = {
        {7, "0", "7"},
        {-0.4, "0", "0"},
        {2.5, "0.00", "2.50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.25, "0%", "25%"},
        {12.0, "[general]", "12"},
        {QDate(2014, 6, 12), "yyyy-mm-dd", "2014-06-12"},
        {QDateTime(QDate(1900, 1, 1), QTime(23, 59)), "hh:mm", "23:59"},
        {QTime(7, 3, 4), "hhmmss", "070304"},
        {QDateTime(QDate(2014, 6, 2), QTime(9, 0)), "yyyy.mm.dd", "2014.06.02"},
        {QDateTime(QDate(2014, 6, 2), QTime(9, 0)), "", "2014-06-02 09:00:00"},
        {QStringLiteral("text"), "0", "text"},
        {QVariant(), "0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dw_format::apply(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.format;
}

}  // namespace
