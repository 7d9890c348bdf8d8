/*
 * Splits a text into parts that follow each other without gaps, so that their offsets and lengths
 * cover all of it. speech_parts() picks out the silence elements and passes the text between them
 * to add_runs(), which cuts it at sentence ends and limits its length.
 */
#include "platform/speech/speech_text.h"

#include <QRegularExpression>

namespace {

constexpr int longest_run = 80;

bool ends_sentence(const QString& text, int i) {
    static const QString always = QStringLiteral("。！？；!?;\n");
    const QChar c = text.at(i);
    if (always.contains(c))
        return true;
    // "3.5" and "e.g." go on; a full stop before a blank or the end closes a sentence.
    return c == QLatin1Char('.') && (i + 1 == text.size() || text.at(i + 1).isSpace());
}

bool ends_clause(QChar c) {
    static const QString marks = QStringLiteral("，,、：:");
    return marks.contains(c) || c.isSpace();
}

// A mark belongs to the run it ends, and each further mark makes a run of its own: "What?!" gives
// "What?" and "!".
void add_runs(const QString& text, int from, int to, std::vector<speech_part>& out) {
    int start = from;
    int clause = -1;  // where the run could be cut if it grows too long
    for (int i = from; i < to; ++i) {
        if (ends_sentence(text, i)) {
            out.push_back({start, i + 1 - start});
            start = i + 1;
            clause = -1;
            continue;
        }
        if (ends_clause(text.at(i)))
            clause = i + 1;
        // With the last comma at index 59 and no sentence end, index 79 makes the run 80 units
        // long: it is cut at 60 and scanning resumes there. Without a clause mark the cut is at
        // 80, or at 81 to keep a surrogate pair whole.
        if (i + 1 - start >= longest_run) {
            int cut = clause > start ? clause : i + 1;
            if (cut == i + 1 && text.at(i).isHighSurrogate() && i + 1 < to)
                ++cut;  // keep a pair whole
            out.push_back({start, cut - start});
            start = cut;
            clause = -1;
            i = cut - 1;
        }
    }
    if (start < to)
        out.push_back({start, to - start});
}

}  // namespace

std::vector<speech_part> speech_parts(const QString& text) {
    // Six digits do not match, so such an element stays text.
    static const QRegularExpression silence(QStringLiteral("<silence msec=\"(\\d{1,5})\"/>"));
    std::vector<speech_part> out;
    int pos = 0;
    for (auto it = silence.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add_runs(text, pos, int(m.capturedStart()), out);
        // The element keeps its own place: <silence msec="500"/> at the start of a text gives
        // offset 0, length 21 and 500 ms.
        out.push_back({int(m.capturedStart()), int(m.capturedLength()), m.captured(1).toInt()});
        pos = int(m.capturedEnd());
    }
    add_runs(text, pos, int(text.size()), out);
    return out;
}
