#include "platform/runtime/wildcard.h"

bool wildcard_match(QStringView text, QStringView pattern, QChar any_run, QChar any_one) {
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == any_run) {
            star = p++;
            resume = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == any_one || pattern[p].toCaseFolded() == text[t].toCaseFolded())) {
            ++t;
            ++p;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == any_run)
        ++p;
    return p == pattern.size();
}
