#include "platform/datawindow/dw_pattern.h"

#include <optional>

namespace {

// Characters with a meaning to the regular-expression engine that the runtime's patterns treat as text.
bool regex_special(QChar c) {
    static const QString specials = QStringLiteral("\\^$.|?*+()[]{}-/");
    return specials.contains(c);
}

void literal(QString& out, QChar c) {
    if (regex_special(c))
        out += QLatin1Char('\\');
    out += c;
}

// Translation into an equivalent regular expression; false when the pattern is malformed.
bool translate(const QString& p, QString& out) {
    bool in_class = false;
    int class_start = 0;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= p.size())
                return false;
            literal(out, p[++i]);
            continue;
        }
        if (in_class) {
            const int pos = i - class_start;
            if (c == QLatin1Char(']') && pos > 0 && !(pos == 1 && p[class_start] == QLatin1Char('^'))) {
                out += c;
                in_class = false;
            } else if (c == QLatin1Char('^') && pos == 0) {
                out += c;
            } else if (c == QLatin1Char('-') && pos > 0 && i + 1 < p.size() && p[i + 1] != QLatin1Char(']')) {
                out += c;
            } else {
                literal(out, c);
            }
            continue;
        }
        switch (c.unicode()) {
            case '[':
                in_class = true;
                class_start = i + 1;
                out += c;
                break;
            case '^':
            case '$':
            case '.':
            case '*':
            case '+':
            case '?':
                out += c;
                break;
            default:
                literal(out, c);
        }
    }
    return !in_class;
}

}  // namespace

namespace {

// The text a pattern of literal characters only stands for (escapes taken off); none when it holds
// anything else.
std::optional<QString> plain_text(const QString& p) {
    QString out;
    out.reserve(p.size());
    for (int i = 0; i < p.size(); ++i) {
        QChar c = p[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= p.size())
                return std::nullopt;
            c = p[++i];
        } else if (QStringLiteral("^$.*+?[]").contains(c)) {
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

}  // namespace

dw_pattern::dw_pattern(const QString& pattern) : source_(pattern) {
    // Plain text is searched as such: the regular-expression engine refuses patterns past about 32,000
    // characters, and a search edit asks for texts as long as the columns hold.
    if (const auto plain = plain_text(pattern)) {
        plain_ = *plain;
        valid_ = is_plain_ = true;
        return;
    }
    QString rx;
    if (!translate(pattern, rx))
        return;
    re_ = QRegularExpression(rx);
    valid_ = re_.isValid();
    if (valid_)
        re_.optimize();
}

bool dw_pattern::matches(const QString& text) const {
    if (!valid_)
        return false;
    if (is_plain_)
        return text.contains(plain_);
    return re_.match(text).hasMatch();
}
