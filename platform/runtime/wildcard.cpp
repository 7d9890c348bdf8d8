#include "platform/runtime/wildcard.h"

namespace {

// Two basic-Latin characters fold by themselves; every other pair takes the full folding (a basic
// letter may fold with another character, as K with the Kelvin sign). A long list's search compares
// mostly basic-Latin names, where the library's folding is the larger part of its time.
bool same_folded(QChar a, QChar b) {
    const char16_t x = a.unicode();
    const char16_t y = b.unicode();
    if (x < 0x80 && y < 0x80) {
        const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        return fold(x) == fold(y);
    }
    return a.toCaseFolded() == b.toCaseFolded();
}

}  // namespace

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
                   (pattern[p] == any_one || same_folded(pattern[p], text[t]))) {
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
