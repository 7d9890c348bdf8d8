/*
 * Compiles an expression's text into a small tree and evaluates it for a row. The lexer first cuts
 * the whole text into tokens; a recursive-descent parser then appends nodes to one vector, where
 * parents refer to children by index. Names are resolved against the object while parsing, so
 * evaluation only asks its context for columns, computed fields, the row number and describe. The
 * first error stops the work and leaves the program without a root, which makes it invalid. Null
 * is an empty QVariant that spreads through most operations, as in SQL.
 */
#include "platform/datawindow/dw_expression.h"

#include <QDateTime>
#include <cmath>

#include "platform/datawindow/dw_format.h"
#include "platform/datawindow/dw_pattern.h"
#include "platform/runtime/wildcard.h"

namespace {

// The f_ codes are reached through the function table and the others through the grammar. and_,
// or_ and not_ carry an underscore because the bare words are C++ operators.
enum class op {
    constant,
    column,
    compute,
    negate,
    not_,
    add,
    subtract,
    multiply,
    divide,
    power,
    eq,
    ne,
    lt,
    le,
    gt,
    ge,
    like,
    and_,
    or_,
    f_if,
    f_mod,
    f_getrow,
    f_rgb,
    f_string,
    f_integer,
    f_describe,
    f_match,
    f_isnull,
};

// Both argument counts are inclusive; equal counts mean a fixed number of arguments.
struct function_def {
    const char* name;
    op code;
    int min_args;
    int max_args;
};

// Names are matched without regard to case. A new entry needs its own op and a case in eval(), and
// may take at most three arguments, the room a node has.
const function_def functions[] = {
    {"if", op::f_if, 3, 3},
    {"mod", op::f_mod, 2, 2},
    {"getrow", op::f_getrow, 0, 0},
    {"rgb", op::f_rgb, 3, 3},
    {"string", op::f_string, 1, 2},
    {"integer", op::f_integer, 1, 1},
    {"describe", op::f_describe, 1, 1},
    {"match", op::f_match, 2, 2},
    {"isnull", op::f_isnull, 1, 1},
};

enum class tok { end, number, string, name, column_number, symbol };

// pos counts from zero, and messages add one for the reader. number is filled for numbers and for
// column numbers.
struct token {
    tok kind = tok::end;
    QString text;
    double number = 0;
    int pos = 0;
};

bool name_start(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
// Digits and "$" may follow the first character of a name but not begin it.
bool name_char(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QVariant null_value() {
    return QVariant();
}
bool is_text(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

bool is_temporal(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// Puts dates and times on one scale so that they can be compared: a date counts as its midnight, a
// bare time as that time on 1900-01-01. A date therefore sorts before a date-time later on the
// same day.
QDateTime as_moment(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDate:
            return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            return QDateTime(QDate(1900, 1, 1), v.toTime());
        default:
            return v.toDateTime();
    }
}

}  // namespace

struct dw_expression::program {
    // value belongs to constants. index is a zero-based column for op::column and a position in
    // the object's items for op::compute. Unused argument slots stay at -1.
    struct node {
        op code = op::constant;
        QVariant value;
        int index = -1;
        int args[3] = {-1, -1, -1};
        int argc = 0;
        // match(): the compiled pattern of the last pattern text seen.
        mutable std::shared_ptr<dw_pattern> pattern;
    };
    // Children are named by index, not by pointer, because the vector moves its nodes as it grows
    // during parsing.
    std::vector<node> nodes;
    int root = -1;
    QString text;
    QString error;

    QVariant eval(int n, const context& c) const;
};

namespace {

// Each parse method handles one level of precedence and calls the next tighter one: or, and, not,
// comparison, sum, product, sign, power, primary. Each returns the index of the node it built. The
// text, object and program are held by reference and must outlive the parser.
class parser {
  public:
    parser(const QString& text, const dw_object& object, dw_expression::program& p)
        : s_(text), object_(object), p_(p) {}

    void run() {
        if (!lex())
            return;
        pos_ = 0;
        const int root = parse_or();
        // Whatever remains after a full expression is an error: in "a b" the parser stops after a,
        // and b is reported.
        if (!failed() && tokens_[pos_].kind != tok::end)
            fail(tr_unexpected());
        if (!failed())
            p_.root = root;
    }

  private:
    using node = dw_expression::program::node;

    bool failed() const { return !p_.error.isEmpty(); }
    void fail(const QString& e) {
        // Only the first error is kept, since the callers may report again while they unwind and
        // would hide the real place.
        if (p_.error.isEmpty())
            p_.error = e;
    }
    QString tr_unexpected() const {
        const token& t = tokens_[pos_];
        if (t.kind == tok::end)
            return QStringLiteral("表达式不完整");
        return QStringLiteral("表达式第 %1 个字符处语法错误: %2").arg(t.pos + 1).arg(t.text);
    }

    bool lex() {
        int i = 0;
        const int n = s_.size();
        while (i < n) {
            const QChar c = s_[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            token t;
            t.pos = i;
            // A leading point needs a digit after it, so ".5" is a number while a lone "." is
            // refused as an invalid character.
            if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s_[i + 1].isDigit())) {
                int j = i;
                while (j < n && s_[j].isDigit())
                    ++j;
                if (j < n && s_[j] == QLatin1Char('.')) {
                    ++j;
                    while (j < n && s_[j].isDigit())
                        ++j;
                }
                if (j < n && (s_[j] == QLatin1Char('e') || s_[j] == QLatin1Char('E'))) {
                    // The exponent is taken only when a digit follows: "2e3" is 2000, but in "2ex"
                    // the number ends at 2 and "ex" becomes a name.
                    int k = j + 1;
                    if (k < n && (s_[k] == QLatin1Char('+') || s_[k] == QLatin1Char('-')))
                        ++k;
                    if (k < n && s_[k].isDigit()) {
                        while (k < n && s_[k].isDigit())
                            ++k;
                        j = k;
                    }
                }
                t.kind = tok::number;
                t.text = s_.mid(i, j - i);
                t.number = t.text.toDouble();
                i = j;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                int j = i + 1;
                QString v;
                bool closed = false;
                while (j < n) {
                    const QChar d = s_[j];
                    // "~" escapes the next character: ~t, ~n and ~r are control characters and
                    // anything else stands for itself, which covers "~~" and quotes. literal()
                    // writes this same form, so the two must change together.
                    if (d == QLatin1Char('~') && j + 1 < n) {
                        const QChar e = s_[j + 1];
                        if (e == QLatin1Char('t'))
                            v += QLatin1Char('\t');
                        else if (e == QLatin1Char('n'))
                            v += QLatin1Char('\n');
                        else if (e == QLatin1Char('r'))
                            v += QLatin1Char('\r');
                        else
                            v += e;
                        j += 2;
                        continue;
                    }
                    // Only the quote that opened the text closes it, so "it's" needs no escape
                    // inside double quotes.
                    if (d == c) {
                        closed = true;
                        ++j;
                        break;
                    }
                    v += d;
                    ++j;
                }
                if (!closed) {
                    fail(QStringLiteral("表达式中的文字没有结束引号"));
                    return false;
                }
                t.kind = tok::string;
                t.text = v;
                i = j;
            } else if (c == QLatin1Char('#') && i + 1 < n && s_[i + 1].isDigit()) {
                int j = i + 1;
                while (j < n && s_[j].isDigit())
                    ++j;
                t.kind = tok::column_number;
                t.text = s_.mid(i, j - i);
                // A number too large for int converts to 0, and parse_primary() refuses that
                // because columns count from 1.
                t.number = s_.mid(i + 1, j - i - 1).toInt();
                i = j;
            } else if (name_start(c)) {
                int j = i + 1;
                while (j < n && name_char(s_[j]))
                    ++j;
                t.kind = tok::name;
                t.text = s_.mid(i, j - i);
                i = j;
            } else {
                // Two-character symbols are tried first; otherwise "<=" would split into "<" and
                // "=". "!" is valid only as part of "!=".
                static const char* const two[] = {"<>", "<=", ">=", "!="};
                t.kind = tok::symbol;
                bool done = false;
                for (const char* sym : two)
                    if (s_.mid(i, 2) == QLatin1String(sym)) {
                        t.text = QString::fromLatin1(sym);
                        i += 2;
                        done = true;
                        break;
                    }
                if (!done) {
                    if (!QStringLiteral("+-*/^=<>(),").contains(c)) {
                        fail(QStringLiteral("表达式第 %1 个字符无效: %2").arg(i + 1).arg(c));
                        return false;
                    }
                    t.text = QString(c);
                    ++i;
                }
            }
            tokens_.push_back(t);
        }
        // The closing end token lets peek() read without a bounds check: the parser advances only
        // past tokens it has recognised, and it does not advance past this one.
        token end;
        end.pos = n;
        tokens_.push_back(end);
        return true;
    }

    const token& peek() const { return tokens_[pos_]; }
    bool is_symbol(const char* s) const {
        return peek().kind == tok::symbol && peek().text == QLatin1String(s);
    }
    // "and", "or", "not" and "like" are ordinary name tokens; the place where they stand makes
    // them operators.
    bool is_word(const char* w) const {
        return peek().kind == tok::name && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // Operands are added before the node that uses them, so a child's index is lower than its
    // parent's.
    int add(node n) {
        p_.nodes.push_back(std::move(n));
        return int(p_.nodes.size()) - 1;
    }
    int binary(op code, int a, int b) {
        node n;
        n.code = code;
        n.args[0] = a;
        n.args[1] = b;
        n.argc = 2;
        return add(std::move(n));
    }

    int parse_or() {
        int a = parse_and();
        while (!failed() && is_word("or")) {
            ++pos_;
            // Folding into a makes the chain group from the left. After an error the operand may
            // be -1, which does no harm because a program with an error gets no root and is not
            // evaluated.
            a = binary(op::or_, a, parse_and());
        }
        return a;
    }
    int parse_and() {
        int a = parse_not();
        while (!failed() && is_word("and")) {
            ++pos_;
            a = binary(op::and_, a, parse_not());
        }
        return a;
    }
    int parse_not() {
        if (is_word("not")) {
            ++pos_;
            node n;
            n.code = op::not_;
            // The operand is parsed at this same level, so "not not a" works, and "not a = 1"
            // means not (a = 1).
            n.args[0] = parse_not();
            n.argc = 1;
            return add(std::move(n));
        }
        return parse_compare();
    }
    int parse_compare() {
        int a = parse_sum();
        if (failed())
            return a;
        static const std::pair<const char*, op> ops[] = {{"=", op::eq}, {"<>", op::ne}, {"!=", op::ne},
                                                         {"<", op::lt}, {"<=", op::le}, {">", op::gt},
                                                         {">=", op::ge}};
        for (const auto& [sym, code] : ops)
            if (is_symbol(sym)) {
                ++pos_;
                // One comparison per level: in "a < b < c" the second "<" is left over and becomes
                // a syntax error, unless parentheses group it.
                return binary(code, a, parse_sum());
            }
        if (is_word("like")) {
            ++pos_;
            return binary(op::like, a, parse_sum());
        }
        return a;
    }
    int parse_sum() {
        int a = parse_product();
        while (!failed() && (is_symbol("+") || is_symbol("-"))) {
            const op code = is_symbol("+") ? op::add : op::subtract;
            ++pos_;
            // The loop groups from the left, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
            a = binary(code, a, parse_product());
        }
        return a;
    }
    int parse_product() {
        int a = parse_unary();
        while (!failed() && (is_symbol("*") || is_symbol("/"))) {
            const op code = is_symbol("*") ? op::multiply : op::divide;
            ++pos_;
            a = binary(code, a, parse_unary());
        }
        return a;
    }
    int parse_unary() {
        if (is_symbol("-")) {
            ++pos_;
            node n;
            n.code = op::negate;
            // The operand reaches down to the power level, so the sign applies last: -2^2 is
            // -(2^2) = -4.
            n.args[0] = parse_unary();
            n.argc = 1;
            return add(std::move(n));
        }
        // A leading plus leaves no node behind.
        if (is_symbol("+")) {
            ++pos_;
            return parse_unary();
        }
        return parse_power();
    }
    int parse_power() {
        int a = parse_primary();
        if (!failed() && is_symbol("^")) {
            ++pos_;
            // The exponent is parsed as a signed term, which allows 2^-1 and groups from the
            // right: 2^3^2 is 2^9 = 512.
            return binary(op::power, a, parse_unary());
        }
        return a;
    }
    int parse_primary() {
        const token t = peek();
        switch (t.kind) {
            case tok::number: {
                ++pos_;
                node n;
                n.value = t.number;
                return add(std::move(n));
            }
            case tok::string: {
                ++pos_;
                node n;
                n.value = t.text;
                return add(std::move(n));
            }
            case tok::column_number: {
                ++pos_;
                // "#1" is the first column, stored as index 0.
                const int c = int(t.number) - 1;
                if (c < 0 || c >= int(object_.columns.size())) {
                    fail(QStringLiteral("没有第 %1 列").arg(int(t.number)));
                    return -1;
                }
                node n;
                n.code = op::column;
                n.index = c;
                return add(std::move(n));
            }
            case tok::name: {
                ++pos_;
                // An opening parenthesis is what makes a name a function, so a column that shares
                // a function's name can still be used without one.
                if (is_symbol("("))
                    return parse_call(t);
                // Columns are looked up before computed fields, so a column wins when both have
                // the same name. Other kinds of items cannot be used as values.
                if (const int c = object_.find_column(t.text); c >= 0) {
                    node n;
                    n.code = op::column;
                    n.index = c;
                    return add(std::move(n));
                }
                if (const int i = object_.find_item(t.text);
                    i >= 0 && object_.items[i].kind == dw_kind::compute) {
                    node n;
                    n.code = op::compute;
                    n.index = i;
                    return add(std::move(n));
                }
                fail(QStringLiteral("表达式中的名称不存在: %1").arg(t.text));
                return -1;
            }
            case tok::symbol:
                if (t.text == QLatin1String("(")) {
                    // Parentheses start again at the loosest level and add no node of their own.
                    ++pos_;
                    const int e = parse_or();
                    if (failed())
                        return e;
                    if (!is_symbol(")")) {
                        fail(tr_unexpected());
                        return e;
                    }
                    ++pos_;
                    return e;
                }
                [[fallthrough]];
            case tok::end:
                fail(tr_unexpected());
                return -1;
        }
        return -1;
    }
    // Entered with the opening parenthesis as the current token and the name already consumed.
    int parse_call(const token& name) {
        const function_def* f = nullptr;
        for (const function_def& d : functions)
            if (name.text.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
                f = &d;
        if (!f) {
            fail(QStringLiteral("表达式中的函数不存在: %1").arg(name.text));
            return -1;
        }
        ++pos_;  // (
        node n;
        n.code = f->code;
        // An immediate closing parenthesis means no arguments, as in getrow().
        if (!is_symbol(")")) {
            while (true) {
                const int a = parse_or();
                if (failed())
                    return -1;
                // Checked before storing, because args has room for three; a fourth argument is
                // parsed and then refused.
                if (n.argc >= 3) {
                    fail(QStringLiteral("函数 %1 的参数个数不对").arg(name.text));
                    return -1;
                }
                n.args[n.argc++] = a;
                if (is_symbol(",")) {
                    ++pos_;
                    continue;
                }
                break;
            }
        }
        if (!is_symbol(")")) {
            fail(tr_unexpected());
            return -1;
        }
        ++pos_;
        // The table's own limits are applied once the list is closed: mod(1) has one argument
        // where two are required.
        if (n.argc < f->min_args || n.argc > f->max_args) {
            fail(QStringLiteral("函数 %1 的参数个数不对").arg(name.text));
            return -1;
        }
        return add(std::move(n));
    }

    const QString& s_;
    const dw_object& object_;
    dw_expression::program& p_;
    std::vector<token> tokens_;
    size_t pos_ = 0;
};

double number_of(const QVariant& v) {
    return v.toDouble();
}

// All numeric results are doubles, so 7 / 2 is 3.5. A null on either side makes the result null.
QVariant arithmetic(op code, const QVariant& a, const QVariant& b) {
    if (dw_format::is_null(a) || dw_format::is_null(b))
        return null_value();
    // "+" joins two texts. A text with a number is not converted; it falls to the check below and
    // gives null.
    if (code == op::add && is_text(a) && is_text(b))
        return a.toString() + b.toString();
    if (!dw_format::is_number(a) || !dw_format::is_number(b))
        return null_value();
    const double x = number_of(a), y = number_of(b);
    switch (code) {
        case op::add:
            return x + y;
        case op::subtract:
            return x - y;
        case op::multiply:
            return x * y;
        case op::divide:
            // Division by zero answers null, so one bad row does not spoil the evaluation with an
            // infinity.
            return y == 0 ? null_value() : QVariant(x / y);
        case op::power:
            return std::pow(x, y);
        default:
            return null_value();
    }
}

}  // namespace

// Returns -1, 0 or 1. Here nulls are equal to each other and come before every other value; the
// comparison operators in eval() deal with null themselves before they call this.
int dw_expression::compare(const QVariant& a, const QVariant& b) {
    const bool an = dw_format::is_null(a), bn = dw_format::is_null(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (dw_format::is_number(a) && dw_format::is_number(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (is_temporal(a) && is_temporal(b)) {
        const QDateTime x = as_moment(a), y = as_moment(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    // Everything else, mixed types included, is compared as text, case-sensitively and character
    // by character, so the text '10' comes before the text '9'.
    const int c = QString::compare(is_text(a) ? a.toString() : dw_format::general(a),
                                   is_text(b) ? b.toString() : dw_format::general(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Null, texts and dates all count as false; only a true boolean or a number other than zero holds.
bool dw_expression::is_true(const QVariant& v) {
    if (dw_format::is_null(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (dw_format::is_number(v))
        return v.toDouble() != 0;
    return false;
}

QVariant dw_expression::program::eval(int n, const context& c) const {
    const node& x = nodes[n];
    // Arguments are evaluated when asked for, which lets if, and and or skip the branches they do
    // not need.
    auto arg = [&](int i) { return eval(x.args[i], c); };
    switch (x.code) {
        case op::constant:
            return x.value;
        case op::column:
            return c.column(x.index);
        case op::compute:
            return c.compute(x.index);
        case op::negate: {
            const QVariant v = arg(0);
            return dw_format::is_number(v) ? QVariant(-v.toDouble()) : null_value();
        }
        case op::not_: {
            const QVariant v = arg(0);
            // The opposite of unknown is unknown, so a null operand stays null.
            return dw_format::is_null(v) ? null_value() : QVariant(!is_true(v));
        }
        case op::add:
        case op::subtract:
        case op::multiply:
        case op::divide:
        case op::power:
            return arithmetic(x.code, arg(0), arg(1));
        case op::eq:
        case op::ne:
        case op::lt:
        case op::le:
        case op::gt:
        case op::ge: {
            const QVariant a = arg(0), b = arg(1);
            // A comparison with null is neither true nor false. On a row where x is null, both x =
            // 1 and not (x = 1) fail to hold; isnull(x) is the way to test for it.
            if (dw_format::is_null(a) || dw_format::is_null(b))
                return null_value();
            const int r = compare(a, b);
            switch (x.code) {
                case op::eq:
                    return r == 0;
                case op::ne:
                    return r != 0;
                case op::lt:
                    return r < 0;
                case op::le:
                    return r <= 0;
                case op::gt:
                    return r > 0;
                default:
                    return r >= 0;
            }
        }
        case op::like: {
            const QVariant a = arg(0), b = arg(1);
            if (dw_format::is_null(a) || dw_format::is_null(b))
                return null_value();
            // Both sides go in as text, so numbers can be matched too. The last two arguments name
            // the wildcards: "%" for a run of characters and "_" for one.
            return wildcard_match(dw_format::general(a), dw_format::general(b), u'%', u'_');
        }
        case op::and_: {
            const QVariant a = arg(0);
            // A definite false decides the result whatever the other side is: null and false is
            // false, while null and true is null. The right side is not evaluated once the left is
            // false.
            if (!dw_format::is_null(a) && !is_true(a))
                return false;
            const QVariant b = arg(1);
            if (!dw_format::is_null(b) && !is_true(b))
                return false;
            if (dw_format::is_null(a) || dw_format::is_null(b))
                return null_value();
            return true;
        }
        case op::or_: {
            const QVariant a = arg(0);
            // A definite true decides: null or true is true, while null or false is null.
            if (is_true(a))
                return true;
            const QVariant b = arg(1);
            if (is_true(b))
                return true;
            if (dw_format::is_null(a) || dw_format::is_null(b))
                return null_value();
            return false;
        }
        case op::f_if:
            // A null condition picks the third argument. Only the chosen branch is evaluated.
            return is_true(arg(0)) ? arg(1) : arg(2);
        case op::f_mod: {
            const QVariant a = arg(0), b = arg(1);
            if (!dw_format::is_number(a) || !dw_format::is_number(b) || b.toDouble() == 0)
                return null_value();
            // The sign follows the first argument: mod(-7, 3) is -1.
            return std::fmod(a.toDouble(), b.toDouble());
        }
        case op::f_getrow:
            // Handed over as a double, like the other numbers, so it can be used in arithmetic
            // directly.
            return double(c.row());
        case op::f_rgb: {
            const QVariant r = arg(0), g = arg(1), b = arg(2);
            if (!dw_format::is_number(r) || !dw_format::is_number(g) || !dw_format::is_number(b))
                return null_value();
            // Red sits in the lowest byte: rgb(255, 128, 0) is 255 + 256 * 128 = 33023. Fractions
            // are cut off first.
            return double(qint64(r.toDouble()) + 256 * qint64(g.toDouble()) + 65536 * qint64(b.toDouble()));
        }
        case op::f_string: {
            const QVariant v = arg(0);
            if (dw_format::is_null(v))
                return null_value();
            // Without a second argument an empty format is passed on.
            return dw_format::apply(v, x.argc > 1 ? arg(1).toString() : QString());
        }
        case op::f_integer: {
            const QVariant v = arg(0);
            if (dw_format::is_null(v))
                return null_value();
            // Rounds towards zero, so -2.7 becomes -2.
            if (dw_format::is_number(v))
                return double(std::trunc(v.toDouble()));
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            // Text that is not a number gives 0, not null; only a null argument gives null.
            return ok ? double(std::trunc(d)) : 0.0;
        }
        case op::f_describe: {
            const QVariant v = arg(0);
            return dw_format::is_null(v) ? null_value() : QVariant(c.describe(v.toString()));
        }
        case op::f_match: {
            const QVariant t = arg(0), p = arg(1);
            if (dw_format::is_null(t) || dw_format::is_null(p))
                return null_value();
            const QString source = p.toString();
            // The pattern may come from a column and differ by row, so it is recompiled when its
            // text changes and reused otherwise. The field is mutable because eval() is const.
            if (!x.pattern || x.pattern->source() != source)
                x.pattern = std::make_shared<dw_pattern>(source);
            return x.pattern->matches(t.toString());
        }
        case op::f_isnull:
            // Answers true or false even for null, unlike the operators around it.
            return dw_format::is_null(arg(0));
    }
    return null_value();
}

// The object is needed only while parsing, but the nodes keep column and item positions taken from
// it. If its columns or items are reordered, the expression has to be built again.
dw_expression::dw_expression(const QString& text, const dw_object& object) {
    auto p = std::make_shared<program>();
    p->text = text;
    if (text.trimmed().isEmpty())
        p->error = QStringLiteral("表达式为空");
    else
        parser(text, object, *p).run();
    // Keeps valid() and error() in step: a program with an error message has no root.
    if (!p->error.isEmpty())
        p->root = -1;
    p_ = std::move(p);
}

bool dw_expression::valid() const {
    return p_ && p_->root >= 0;
}
QString dw_expression::error() const {
    return p_ ? p_->error : QStringLiteral("表达式为空");
}
QString dw_expression::text() const {
    return p_ ? p_->text : QString();
}

QVariant dw_expression::evaluate(const context& c) const {
    // An expression that failed to parse evaluates to null, so holds() answers false for it.
    if (!valid())
        return QVariant();
    return p_->eval(p_->root, c);
}

bool dw_expression::holds(const context& c) const {
    return is_true(evaluate(c));
}

int dw_expression::column_reference() const {
    if (!valid())
        return -1;
    // Looks at the root alone: "price" and "(price)" give the column's index, since parentheses
    // leave no node, while "price + 0" gives -1.
    const auto& n = p_->nodes[p_->root];
    return n.code == op::column ? n.index : -1;
}

QString dw_expression::literal(const QString& text) {
    // Builds a quoted constant that the lexer reads back as the same text: it's becomes 'it~'s'.
    // The escape character itself must be doubled, or it would swallow the character after it.
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : text) {
        switch (c.unicode()) {
            case '~':
                out += QStringLiteral("~~");
                break;
            case '\'':
                out += QStringLiteral("~'");
                break;
            case '"':
                out += QStringLiteral("~\"");
                break;
            case '\t':
                out += QStringLiteral("~t");
                break;
            case '\n':
                out += QStringLiteral("~n");
                break;
            case '\r':
                out += QStringLiteral("~r");
                break;
            default:
                out += c;
        }
    }
    out += QLatin1Char('\'');
    return out;
}
