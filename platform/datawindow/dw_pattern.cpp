#include "platform/datawindow/dw_pattern.h"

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

dw_pattern::dw_pattern(const QString& pattern) : source_(pattern) {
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
    return re_.match(text).hasMatch();
}
