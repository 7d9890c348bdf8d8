/*
 * Pins down the text helpers, mostly through tables in which a row is one call and the loop prints
 * the row's input when it fails. Null and empty text are kept apart, because some calls pass null
 * on while others answer empty text, zero or false for it. Calls that change their argument in
 * place are checked for both the answer and the text left behind. The two pinyin tests depend on a
 * library found at run time and reset its shared search names at the end.
 */
#include "services/pqx_n_string.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>

#include <QFile>

#include "platform/shell/kestrum_library.h"

namespace {

const nstring null_text;
const QString blank = QStringLiteral(" ");

// The row shape shared by three tests, which give a and b different meanings: the two markers for
// of_substr, separator and token for of_gettoken, keyword and separator for of_getkeyvalue.
struct text_case {
    nstring source;
    nstring a;
    nstring b;
    nstring expected;
};

// Prints null without quotes and empty text as a pair of quotes, so a failure message tells the
// two apart.
std::string show(const nstring& s) {
    return s ? "\"" + s->toStdString() + "\"" : std::string("null");
}

text_array texts(std::initializer_list<const char*> items) {
    text_array a;
    for (const char* i : items)
        a.push_back(QString::fromUtf8(i));
    return a;
}

}  // namespace

TEST(pqx_n_string, substr_reads_the_text_between_two_markers) {
    // The end marker's first place counts: in #2x#1abc#2 it stands before the start marker, so the
    // answer is empty. Null input also gives empty text and not null, which is why the loop can
    // dereference the expected value.
    const std::vector<text_case> cases = {
        {"#1abc#2", "#1", "#2", "abc"}, {"#1#2", "#1", "#2", ""},         {"#1 a #2", "#1", "#2", " a "},
        {"#1abc", "#1", "#2", ""},      {"#1abc#2", "#", "#2", ""},       {"#1abc#2", "#1", "#2x", ""},
        {"#1abc#1", "#1", "#1", ""},    {"#2x#1abc#2", "#1", "#2", ""},   {null_text, "#1", "#2", ""},
        {"", "#1", "#2", ""},           {"#1abc#2", null_text, "#2", ""}, {"#1a#2b#3c#4", "#2", "#3", "b"},
    };
    pqx_n_string s;
    for (const auto& c : cases)
        EXPECT_EQ(s.of_substr(c.source, c.a, c.b), *c.expected) << show(c.source);
}

TEST(pqx_n_string, substr_reads_fields_one_to_eight_of_a_parameter_string) {
    pqx_n_string s;
    const QString parm = QStringLiteral("#1a#2b#3c#4d#5e#6f#7g#8h#9i#10");
    const QString fields = QStringLiteral("abcdefgh");
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(s.of_substr(parm, QStringLiteral("#%1").arg(n), QStringLiteral("#%1").arg(n + 1)),
                  fields.mid(n - 1, 1));
    // Both markers stand in the text, yet the answer is empty, as it is for # with #2 above: in
    // both cases the markers differ in length. Field nine therefore can't be read this way.
    EXPECT_EQ(s.of_substr(parm, QStringLiteral("#9"), QStringLiteral("#10")), QString());
}

TEST(pqx_n_string, gettoken_cuts_tokens_off_the_front) {
    pqx_n_string s;
    nstring source = QStringLiteral("a;b;c");
    EXPECT_EQ(s.of_gettoken(source, ";"), "a");
    EXPECT_EQ(source, "b;c");
    EXPECT_EQ(s.of_gettoken(source, ";"), "b");
    // With no separator left, the whole rest is the token and the source becomes empty, not null.
    EXPECT_EQ(s.of_gettoken(source, ";"), "c");
    EXPECT_EQ(source, "");

    const std::vector<text_case> cases = {
        // source, separator, token, what stays
        {"a::b", "::", "a", "b"},
        {";x", ";", "", "x"},
        {"x;", ";", "x", ""},
        {"abc", "", "abc", ""},
    };
    for (const auto& c : cases) {
        nstring src = c.source;
        EXPECT_EQ(s.of_gettoken(src, c.a), c.b) << show(c.source);
        EXPECT_EQ(src, c.expected) << show(c.source);
    }
    nstring untouched = QStringLiteral("a;b");
    // A null separator answers null and must leave the source uncut.
    EXPECT_EQ(s.of_gettoken(untouched, null_text), std::nullopt);
    EXPECT_EQ(untouched, "a;b");
}

TEST(pqx_n_string, parsetoarray_splits_at_a_delimiter_ignoring_case) {
    struct split_case {
        nstring source;
        nstring delimiter;
        nlong count;
        text_array elements;
    };
    // A delimiter at the end adds no empty element, so a,b,,c, gives 4, while one at the front or
    // a doubled one does. Blanks around an element stay.
    const std::vector<split_case> cases = {
        {"a,b,,c,", ",", 4, texts({"a", "b", "", "c"})},
        {"1and2AND3", "and", 3, texts({"1", "2", "3"})},
        {" abc ", ",", 1, texts({" abc "})},
        {",a", ",", 2, texts({"", "a"})},
    };
    pqx_n_string s;
    for (const auto& c : cases) {
        text_array a;
        EXPECT_EQ(s.of_parsetoarray(c.source, c.delimiter, a), c.count) << show(c.source);
        EXPECT_EQ(a, c.elements) << show(c.source);
    }

    // The array isn't shortened: two new elements overwrite the first two and the old 3, 4 and 5
    // stay behind them. A caller must go by the count and not by the array's size. Blank text (0)
    // and null text (null) leave the array as it was.
    text_array kept = texts({"1", "2", "3", "4", "5"});
    EXPECT_EQ(s.of_parsetoarray(QStringLiteral("x,y"), ",", kept), 2);
    EXPECT_EQ(kept, texts({"x", "y", "3", "4", "5"}));
    EXPECT_EQ(s.of_parsetoarray(QStringLiteral("   "), ",", kept), 0);
    EXPECT_EQ(s.of_parsetoarray(null_text, ",", kept), std::nullopt);
    EXPECT_EQ(kept, texts({"x", "y", "3", "4", "5"}));
}

TEST(pqx_n_string, stringtoarray_splits_the_trimmed_text_at_one_character) {
    struct split_case {
        nstring text;
        nstring separator;
        nlong count;
        text_array elements;
    };
    // The text is trimmed before the split. A separator of two characters doesn't split even where
    // it occurs, so the second row comes back whole, as does text with a null separator. Null text
    // counts 0 here, where of_parsetoarray answers null.
    const std::vector<split_case> cases = {
        {" a,b,,c, ", ",", 4, texts({"a", "b", "", "c"})},
        {" a,b,,c, ", ",,", 1, texts({"a,b,,c,"})},
        {",a", ",", 2, texts({"", "a"})},
        {"ab", null_text, 1, texts({"ab"})},
        {null_text, ",", 0, {}},
        {"   ", ",", 0, {}},
    };
    pqx_n_string s;
    for (const auto& c : cases) {
        text_array a;
        EXPECT_EQ(s.of_stringtoarray(a, c.text, c.separator), c.count) << show(c.text);
        EXPECT_EQ(a, c.elements) << show(c.text);
    }
}

TEST(pqx_n_string, arraytostring_joins_with_null_spreading) {
    pqx_n_string s;
    EXPECT_EQ(s.of_arraytostring(texts({"a", "b", "c"}), "-"), "a-b-c");
    // One element needs no separator, so a null one does no harm; with two elements it makes the
    // whole result null, as a null element does.
    EXPECT_EQ(s.of_arraytostring(texts({"a"}), null_text), "a");
    EXPECT_EQ(s.of_arraytostring({}, ","), "");
    EXPECT_EQ(s.of_arraytostring(texts({"a", "b"}), null_text), std::nullopt);
    EXPECT_EQ(s.of_arraytostring({QString("a"), null_text}, ","), std::nullopt);
}

TEST(pqx_n_string, getkeyvalue_reads_the_first_keyword_followed_by_equals) {
    // The keyword is found without regard to case and also inside a longer word, so name reads the
    // value of username. A place not followed by an equals sign is passed over: in name
    // Tom;name=Jim the answer is Jim. Blanks around the value are dropped. A keyword that isn't
    // there gives empty text, a null one gives null.
    const std::vector<text_case> cases = {
        {"Name = Tom ; Age=3", "name", ";", "Tom"},
        {"Name = Tom ; Age=3", "AGE", ";", "3"},
        {"key=", "key", ";", ""},
        {"a=1", "b", ";", ""},
        {"name Tom;name=Jim", "name", ";", "Jim"},
        {"username=a;name=b", "name", ";", "a"},
        {"a=1", "", ";", ""},
        {"a=1", null_text, ";", null_text},
    };
    pqx_n_string s;
    for (const auto& c : cases)
        EXPECT_EQ(s.of_getkeyvalue(c.source, c.a, c.b), c.expected) << show(c.source);
}

TEST(pqx_n_string, setkeyvalue_sets_every_keyword_followed_by_equals) {
    struct set_case {
        QString source;
        QString keyword;
        QString value;
        QString separator;
        qint32 answer;
        QString result;
    };
    // What stands between the equals sign and the separator is replaced, blanks included, while
    // the text before it stays: a = 1 ;b=2 becomes a =5;b=2. The keyword also matches the end of a
    // longer word, so setting x changes ax too. The answer is 1 when something was set and -1 when
    // nothing was, with the source unchanged.
    const std::vector<set_case> cases = {
        {"a=1;b=2", "B", "9", ";", 1, "a=1;b=9"},
        {"a=1;b=2", "a", "7", ";", 1, "a=7;b=2"},
        {"a=1;b=2", "c", "3", ";", -1, "a=1;b=2"},
        {"a=1", "a", "5", ";", 1, "a=5"},
        {"a = 1 ;b=2", "a", "5", ";", 1, "a =5;b=2"},
        {"x=1;x=2", "x", "0", ";", 1, "x=0;x=0"},
        {"ax=1;x=2", "x", "0", ";", 1, "ax=0;x=0"},
        {"a=1;;b=2", "a", "9", ";;", 1, "a=9;;b=2"},
        // A value holding its own keyword is set once and the operation ends.
        {"x=1;y=2", "x", "x=3", ";", 1, "x=x=3;y=2"},
        {"a=1", "", "5", ";", -1, "a=1"},
    };
    pqx_n_string s;
    for (const auto& c : cases) {
        nstring source = c.source;
        EXPECT_EQ(s.of_setkeyvalue(source, c.keyword, c.value, c.separator), c.answer)
            << c.source.toStdString();
        EXPECT_EQ(source, c.result) << c.source.toStdString();
    }
    nstring source = QStringLiteral("a=1");
    EXPECT_EQ(s.of_setkeyvalue(source, "a", null_text, ";"), std::nullopt);
    EXPECT_EQ(source, "a=1");
}

TEST(pqx_n_string, lastpos_and_countoccurrences_search_the_text) {
    pqx_n_string s;
    const nstring abc = QStringLiteral("abcabc");
    EXPECT_EQ(s.of_lastpos(abc, "bc"), 5);
    // Positions count from 1, and the start is the last place where a match may begin: bc stands
    // at 2 and 5, so start 4 finds 2 and start 5 finds 5. Start 0 or one past the end searches the
    // whole text, and a negative start finds nothing.
    const std::vector<std::pair<qint32, qint32>> starts = {{4, 2}, {5, 5}, {0, 5}, {-1, 0}, {99, 5}};
    for (const auto& [start, pos] : starts)
        EXPECT_EQ(s.of_lastpos(abc, "bc", start), pos) << start;
    EXPECT_EQ(s.of_lastpos(QString(""), "bc"), 0);
    // This search heeds case, unlike of_countoccurrences, which ignores it unless its last
    // argument is false.
    EXPECT_EQ(s.of_lastpos(abc, "BC"), 0);
    EXPECT_EQ(s.of_lastpos(abc, ""), 0);
    EXPECT_EQ(s.of_lastpos(abc, null_text), std::nullopt);

    EXPECT_EQ(s.of_countoccurrences(QString("Abcabc"), "ABC"), 2);
    EXPECT_EQ(s.of_countoccurrences(QString("Abcabc"), "ABC", false), 0);
    // Matches don't overlap: after the first aa the count goes on at the third character, giving 2
    // and not 3.
    EXPECT_EQ(s.of_countoccurrences(QString("aaaa"), "aa"), 2);
    EXPECT_EQ(s.of_countoccurrences(QString("aaaa"), ""), 0);
    EXPECT_EQ(s.of_countoccurrences(QString("a"), "a", nbool()), std::nullopt);
}

TEST(pqx_n_string, globalreplace_never_searches_what_it_put_in) {
    pqx_n_string s;
    EXPECT_EQ(s.of_globalreplace(QString("Hello hello"), "HELLO", "bye"), "bye bye");
    EXPECT_EQ(s.of_globalreplace(QString("Hello hello"), "HELLO", "bye", false), "Hello hello");
    // Each a is replaced once, giving six. Searching the inserted text again would find a new a
    // every time and never end.
    EXPECT_EQ(s.of_globalreplace(QString("aaa"), "a", "aa", false), "aaaaaa");
    EXPECT_EQ(s.of_globalreplace(QString("Hello World"), "world", "There", true), "Hello There");
    EXPECT_EQ(s.of_globalreplace(QString("abc"), "", "x"), "abc");
    EXPECT_EQ(s.of_globalreplace(QString("abc"), "b", null_text), std::nullopt);
}

TEST(pqx_n_string, pads_quote_and_wordcap) {
    pqx_n_string s;
    // The number is the length of the whole result, not of the padding, and longer text isn't cut.
    // A length of -1 is simply shorter than the text.
    EXPECT_EQ(s.of_padright(QString("abc"), 5), "abc  ");
    EXPECT_EQ(s.of_padright(QString("abcdef"), 3), "abcdef");
    EXPECT_EQ(s.of_padleft(QString("7"), 3), "  7");
    EXPECT_EQ(s.of_padleft(QString("7"), -1), "7");
    EXPECT_EQ(s.of_padright(QString("7"), nlong()), std::nullopt);
    EXPECT_EQ(s.of_quote(QString("")), "\"\"");
    // A quote inside the text is neither doubled nor escaped.
    EXPECT_EQ(s.of_quote(QString("a\"b")), "\"a\"b\"");
    EXPECT_EQ(s.of_quote(null_text), std::nullopt);

    // A letter is capitalised when a non-letter or nothing stands before it, and lowered
    // otherwise. Digits, apostrophes and Chinese characters count as non-letters, so hello2world
    // becomes Hello2World and the a after 中文 becomes A.
    const std::vector<std::pair<QString, QString>> words = {
        {"hello WORLD", "Hello World"},
        {"hello2world", "Hello2World"},
        {"o'neil", "O'Neil"},
        {"McDONALD", "Mcdonald"},
        {"", ""},
        {"中文abc", "中文Abc"},
    };
    for (const auto& [in, out] : words)
        EXPECT_EQ(s.of_wordcap(in), out) << in.toStdString();
}

TEST(pqx_n_string, trims_take_blanks_or_nonprintable_characters_off_the_ends) {
    struct trim_case {
        QString source;
        nbool spaces;
        nbool nonprint;
        QString left;
        QString right;
        QString both;
    };
    const QString tab = QStringLiteral("\t");
    // The flags choose what may be taken off, and trimming stops at the first character outside
    // that choice. With blanks alone a leading tab stops it; with nonprintables alone a leading
    // blank does. Chinese characters count as nonprintable, so with both flags 中文 trims to
    // nothing, yet one standing between other kept characters remains, as in a中b.
    const std::vector<trim_case> cases = {
        {" \ta ", true, false, "\ta ", " \ta", "\ta"},
        {"\t a\t", true, false, "\t a\t", "\t a\t", "\t a\t"},
        {" \t\n中a中 ", true, true, "a中 ", " \t\n中a", "a"},
        {"中文", true, true, "", "", ""},
        {" 中a", false, true, " 中a", " 中a", " 中a"},
        {"中 a中", false, true, " a中", "中 a", " a"},
        {"\ta中b ", true, true, "a中b ", "\ta中b", "a中b"},
        {" a ", false, false, " a ", " a ", " a "},
        {"", true, true, "", "", ""},
    };
    pqx_n_string s;
    for (const auto& c : cases) {
        EXPECT_EQ(s.of_lefttrim(c.source, c.spaces, c.nonprint), c.left) << c.source.toStdString();
        EXPECT_EQ(s.of_righttrim(c.source, c.spaces, c.nonprint), c.right) << c.source.toStdString();
        EXPECT_EQ(s.of_trim(c.source, c.spaces, c.nonprint), c.both) << c.source.toStdString();
    }
    // By default blanks go and nonprintables stay, so the tab in the next line survives.
    EXPECT_EQ(s.of_trim(QString("  a b  ")), "a b");
    EXPECT_EQ(s.of_lefttrim(QString(" \ta")), "\ta");
    EXPECT_EQ(s.of_trim(QString(" a "), false), " a ");
    EXPECT_EQ(s.of_righttrim(QString(" a "), true), " a");
    // A null flag makes the result null even where the text itself has a value.
    for (const nstring& r :
         {s.of_trim(null_text), s.of_lefttrim(QString("a"), nbool()),
          s.of_righttrim(QString("a"), true, nbool()), s.of_trim(QString("a"), nbool(), true)})
        EXPECT_EQ(r, std::nullopt);
}

TEST(pqx_n_string, removals_delete_whitespace_or_nonprintable_characters) {
    pqx_n_string s;
    const QString mixed = QString::fromUtf16(u"\b\t\n\v\f\r a\u3000b\u00a0c");
    // Whitespace here covers backspace to carriage return and the plain blank, but not the
    // ideographic or the no-break space. Both of those are nonprintable, so the next call removes
    // them and keeps the plain blank.
    EXPECT_EQ(s.of_removewhitespace(mixed), QString::fromUtf16(u"a\u3000b\u00a0c"));
    EXPECT_EQ(s.of_removenonprint(mixed), QStringLiteral(" abc"));
    EXPECT_EQ(s.of_removenonprint(QString("中 文")), " ");
    EXPECT_EQ(s.of_removewhitespace(null_text), std::nullopt);
    EXPECT_EQ(s.of_removenonprint(QString("")), "");
}

TEST(pqx_n_string, character_classes_test_every_character) {
    using test = nbool (pqx_n_string::*)(const nstring&);
    struct class_case {
        const char* name;
        test fn;
        std::vector<QString> yes;
        std::vector<QString> no;
    };
    // A class holds when the whole text consists of its characters, in whatever order, so =<>>=
    // passes as comparison operators. Empty text fails, except for lower and upper, which hold
    // when there is no letter of the other case: 123 is both.
    const std::vector<class_case> cases = {
        {"alpha", &pqx_n_string::of_isalpha, {"abcXYZ"}, {"", "a1", "é", "_"}},
        {"alphanum", &pqx_n_string::of_isalphanum, {"a1Z9"}, {"", "a_1", "a b"}},
        {"comparison", &pqx_n_string::of_iscomparisonoperator, {"<", "=", "<>", "=<>>="}, {"", "!=", "< "}},
        {"arithmetic", &pqx_n_string::of_isarithmeticoperator, {"()*+-/^"}, {"", "%", " ", "+ "}},
        {"punctuation", &pqx_n_string::of_ispunctuation, {"!\"',.:;?"}, {"", "-", "(", "a."}},
        {"whitespace",
         &pqx_n_string::of_iswhitespace,
         {"\b\b", " \t\n\v\f\r", "   "},
         {"", "\a", QString(QChar(0x3000))}},
        {"format", &pqx_n_string::of_isformat, {"_!@[{~"}, {"", "_ ", "_1", "_a"}},
        {"printable", &pqx_n_string::of_isprintable, {" ~a", "   "}, {"", "\t", "中", QString(QChar(127))}},
        {"space", &pqx_n_string::of_isspace, {" ", "   "}, {"", "\t", " a "}},
        {"lower", &pqx_n_string::of_islower, {"", "abc", "123", "中"}, {"aBc"}},
        {"upper", &pqx_n_string::of_isupper, {"", "ABC", "123"}, {"AbC"}},
    };
    pqx_n_string s;
    for (const auto& c : cases) {
        for (const QString& t : c.yes)
            EXPECT_EQ((s.*c.fn)(t), true) << c.name << " " << t.toStdString();
        for (const QString& t : c.no)
            EXPECT_EQ((s.*c.fn)(t), false) << c.name << " " << t.toStdString();
        EXPECT_EQ((s.*c.fn)(null_text), std::nullopt) << c.name;
    }
    // Null is an answer here and not passed on: it counts as empty, while blanks don't.
    EXPECT_TRUE(s.of_isempty(null_text));
    EXPECT_TRUE(s.of_isempty(QString("")));
    EXPECT_FALSE(s.of_isempty(QString("  ")));
}

TEST(pqx_n_string, a_descendant_redefining_a_test_changes_its_callers) {
    // Answers true for a single digit or letter and false for longer text, so it serves callers
    // that ask about one character at a time.
    struct digits_are_letters : pqx_n_string {
        nbool of_isalpha(const nstring& t) override {
            return t && t->size() == 1 && ((*t)[0].isDigit() || pqx_n_string::of_isalpha(t) == true);
        }
    } s;
    // of_wordcap asks the redefined test, so the 2 no longer ends the word and the w stays small,
    // where the base class gives Hello2World.
    EXPECT_EQ(s.of_wordcap(QString("hello2world")), "Hello2world");
}

TEST(pqx_n_string, numtocap_writes_amounts_in_capital_numerals) {
    struct amount_case {
        double amount;
        QChar style;
        QString expected;
    };
    // Style M writes an amount and ends it with 整 when there are no fen; N writes a plain number
    // with 点 and no unit; other letters, the small n among them, write an amount without 整. A run
    // of zeros inside the number becomes one 零: 100000001 is 壹亿零壹元整, with nothing for the empty 万
    // group. Zero has no digits at all, which leaves 整 or empty text.
    const std::vector<amount_case> cases = {
        {123.45, 'M', "壹佰贰拾叁元肆角伍分"},
        {123.40, 'M', "壹佰贰拾叁元肆角整"},
        {1005.50, 'M', "壹仟零伍元伍角整"},
        {10, 'M', "壹拾元整"},
        {100000, 'M', "壹拾万元整"},
        {100000000, 'M', "壹亿元整"},
        {100000001, 'M', "壹亿零壹元整"},
        {1e12, 'M', "壹万亿元整"},
        {1, 'M', "壹元整"},
        {1.05, 'M', "壹元零伍分"},
        {0.50, 'M', "伍角整"},
        {0.05, 'M', "零伍分"},
        {-123.45, 'M', "负壹佰贰拾叁元肆角伍分"},
        {123.45, 'N', "壹佰贰拾叁点肆伍"},
        {120, 'N', "壹佰贰拾"},
        {120.50, 'N', "壹佰贰拾点伍"},
        {1.5, 'N', "壹点伍"},
        {1.05, 'N', "壹点零伍"},
        {1, 'x', "壹元"},
        {123.45, 'x', "壹佰贰拾叁元肆角伍分"},
        {0, 'M', "整"},
        {0, 'x', ""},
        {1.5, 'n', "壹元伍角"},
        {20010, 'M', "贰万零壹拾元整"},
        // Between -1 and 0 the minus sign stood among the digits.
        {-0.05, 'M', "负零伍分"},
        {-0.5, 'M', "负伍角整"},
        {-0.5, 'N', "负伍"},
    };
    pqx_n_string s;
    for (const auto& c : cases)
        EXPECT_EQ(s.of_numtocap(c.amount, c.style), c.expected) << c.amount << " " << c.style.toLatin1();
    // A null style works like a letter other than M and N, but a null amount, or one too large,
    // gives null.
    EXPECT_EQ(s.of_numtocap(1, std::nullopt), "壹元");
    EXPECT_EQ(s.of_numtocap(nnumber(), 'M'), std::nullopt);
    EXPECT_EQ(s.of_numtocap(1e300, 'M'), std::nullopt);
}

TEST(pqx_n_string, numtocap_rounds_the_decimal_amount_and_is_null_where_a_double_loses_the_fen) {
    // As a double 1.005 lies slightly below its decimal value, so rounding the binary number would
    // give 1.00; the decimal digits must be rounded, half away from zero, to 1.01. The limit is 2
    // to the power 46, or 70368744177664: from there neighbouring doubles are 1/64 = 0.015625
    // apart, more than one fen, while just below it they are 1/128 apart.
    const std::vector<std::pair<double, nstring>> cases = {
        {1.005, "壹元零壹分"},
        {2.675, "贰元陆角捌分"},
        {8.325, "捌元叁角叁分"},
        {0.125, "壹角叁分"},
        {-1.005, "负壹元零壹分"},
        {70368744177663.99, "柒拾万叁仟陆佰捌拾柒亿肆仟肆佰壹拾柒万柒仟陆佰陆拾叁元玖角玖分"},
        {70368744177664.0, std::nullopt},
        {-1e14, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    pqx_n_string s;
    // Seventeen digits identify a double exactly, so a failure near the limit shows which value
    // was meant.
    for (const auto& [amount, expected] : cases)
        EXPECT_EQ(s.of_numtocap(amount, 'M'), expected) << std::setprecision(17) << amount;
}

TEST(pqx_n_string, chinese_dates_and_weekdays) {
    // The year is written digit by digit with ○ for zero, the month and day as numbers: 10 is 十
    // without a leading 一, 20 is 二十 and 31 is 三十一.
    const std::vector<std::pair<QDate, QString>> dates = {
        {{2024, 1, 5}, "二○二四年一月五日"},       {{2005, 10, 31}, "二○○五年十月三十一日"},
        {{2000, 2, 20}, "二○○○年二月二十日"},      {{2019, 12, 15}, "二○一九年十二月十五日"},
        {{2021, 11, 10}, "二○二一年十一月十日"},   {{2010, 3, 30}, "二○一○年三月三十日"},
        {{1999, 9, 29}, "一九九九年九月二十九日"},
    };
    pqx_n_string s;
    for (const auto& [date, text] : dates)
        EXPECT_EQ(s.of_getchinesedate(date), text) << text.toStdString();
    EXPECT_EQ(s.of_getchinesedate(std::nullopt), "");
    // The year must fit four digits, so years below 1 and above 9999 give empty text, as a null
    // date does. Year 1 is filled up to ○○○一.
    for (const QDate& outside : {QDate(-1, 12, 31), QDate(-2024, 1, 5), QDate(10000, 1, 1), QDate(123456, 7, 8)})
        EXPECT_EQ(s.of_getchinesedate(outside), "") << outside.year();
    EXPECT_EQ(s.of_getchinesedate(QDate(1, 1, 1)), "○○○一年一月一日");
    EXPECT_EQ(s.of_getchinesedate(QDate(9999, 12, 31)), "九九九九年十二月三十一日");

    const QString names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s.of_getchnweek(QDate(2024, 1, 1).addDays(i)), names[i]);  // a Monday
    EXPECT_EQ(s.of_getchnweek(std::nullopt), "");
}

TEST(pqx_n_string, chinese_character_counts_and_fixed_lengths) {
    pqx_n_string s;
    // Everything outside ASCII is counted, not just Chinese characters: 中, 文, the wide comma and é
    // make 4.
    EXPECT_EQ(s.of_getchinesenums(QString("ab中文，é")), 4);
    EXPECT_EQ(s.of_getchinesenums(QString("plain")), 0);
    EXPECT_EQ(s.of_getchinesenums(null_text), 0);
    // One such character anywhere in the text is enough.
    EXPECT_TRUE(s.of_ischinese(QString("  a 中")));
    EXPECT_FALSE(s.of_ischinese(QString(" ascii ")));
    EXPECT_FALSE(s.of_ischinese(null_text));

    EXPECT_EQ(s.of_fixlength(QString("abc"), 5), "abc  ");
    // Unlike the pads, this also cuts, so the result has exactly the length asked for; a negative
    // length gives empty text.
    EXPECT_EQ(s.of_fixlength(QString("abcdef"), 3), "abc");
    EXPECT_EQ(s.of_fixlength(QString("abc"), 3), "abc");
    EXPECT_EQ(s.of_fixlength(QString("abc"), -2), "");
    EXPECT_EQ(s.of_fixlength(null_text, 3), std::nullopt);
}

TEST(pqx_n_string, pinyin_comes_from_the_kestrum_library) {
    // The library is a separate build product, so its absence skips the test. The skip returns
    // before the search names are changed, which leaves nothing to reset.
    if (!QFile::exists(QStringLiteral(KESTRUM_LIBRARY)))
        GTEST_SKIP() << "libKestrum.so is not built";
    kestrum_library::set_search_names({QStringLiteral(KESTRUM_LIBRARY)});
    pqx_n_string s;
    // Mode 0 gives the first letter of each syllable, mode 1 the full syllables with a blank
    // between them.
    EXPECT_EQ(s.of_getchinesepy(QString("中国"), 0), "zg");
    EXPECT_EQ(s.of_getchinesepy(QString("中国"), 1), "zhong guo");
    EXPECT_EQ(s.of_getchinesepy(QString(""), 0), "");
    kestrum_library::set_search_names({});
}

TEST(pqx_n_string, pinyin_without_the_library_answers_no_text) {
    kestrum_library::set_search_names({QStringLiteral("/nonexistent/libKestrum.so")});
    pqx_n_string s;
    // Null marks the failed call, since empty text is the regular answer for empty input.
    EXPECT_EQ(s.of_getchinesepy(QString("中国"), 0), std::nullopt);
    EXPECT_TRUE(kestrum_library::last_error().contains("ZQ_GetPY"));
    kestrum_library::set_search_names({});
}
