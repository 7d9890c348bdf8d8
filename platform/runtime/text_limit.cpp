#include "platform/runtime/text_limit.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/runtime/nullable.h"

text_cut cut_to_limit(const QString& before, const QString& now, qsizetype limit) {
    if (now.size() <= before.size() || text_length(now) <= limit)
        return {};
    const auto pair_at = [&now](qsizetype i) {
        return i > 0 && i < now.size() && now[i].isLowSurrogate() && now[i - 1].isHighSurrogate();
    };
    // The new text is found by comparing with the text before; it starts and ends between characters,
    // never inside one.
    qsizetype head = 0;
    while (head < before.size() && before[head] == now[head])
        ++head;
    if (pair_at(head))
        --head;
    qsizetype tail = 0;
    while (tail < before.size() - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    qsizetype end = now.size() - tail;
    if (pair_at(end))
        ++end;
    qsizetype start = end;
    for (qsizetype over = text_length(now) - limit; over > 0 && start > head; --over)
        start -= pair_at(start - 1) ? 2 : 1;
    return {start, end};
}

namespace {

// The field hands every new text to its validator before it shows it or tells anyone of it, also while
// its signals are blocked: the cut happens there, so that nobody sees the longer text, and the text
// before a change is the last one it let through.
class character_limit : public QValidator {
  public:
    character_limit(QLineEdit* line, int limit) : QValidator(line), limit_(limit), shown_(line->text()) {}

    State validate(QString& input, int& pos) const override {
        const text_cut cut = cut_to_limit(shown_, input, limit_);
        if (!cut.empty()) {
            input.remove(cut.start, cut.end - cut.start);
            if (pos > cut.start)
                pos = int(std::max(cut.start, pos - (cut.end - cut.start)));
        }
        shown_ = input;
        return Acceptable;
    }

  private:
    int limit_;
    mutable QString shown_;
};

}  // namespace

void limit_characters(QLineEdit* line, int limit) {
    // Room for `limit` characters of two units each; the characters themselves are counted above.
    line->setMaxLength(2 * limit);
    line->setValidator(new character_limit(line, limit));
}
