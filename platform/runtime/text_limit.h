#pragma once
// Length limits of text fields, counted in characters as a database column counts them: one for a
// character outside the basic plane, not its two UTF-16 units. What comes past a limit is dropped from
// the end of what is new, in whole characters; what was there before stays whole.
#include <QString>

class QLineEdit;

// The part [start, end) of `now` to drop so that it keeps within `limit` characters, where `before` is
// the text before the change; empty when nothing needs to go. A change that adds nothing cuts nothing,
// so a text that was already longer is left as it is.
struct text_cut {
    qsizetype start = 0;
    qsizetype end = 0;
    bool empty() const { return start == end; }
};
text_cut cut_to_limit(const QString& before, const QString& now, qsizetype limit);

// Limits a one-line field to `limit` characters, whatever brings its text: typing, a paste, a drop or
// the program's setText. The field must have no validator of its own.
void limit_characters(QLineEdit* line, int limit);
