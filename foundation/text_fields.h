#pragma once
// Blank trimming and marker fields as the window parameter string needs them.
// Stand-ins until the string service offers of_trim and of_substr; then callers move to it.
#include <QString>

// Removes blanks (code 32) only; tabs, line breaks and other spaces stay.
QString trim_blanks(const QString& text);

// The text between the first start marker and the first end marker, both two characters long and
// both searched from the start; the empty text for anything it can't read.
QString marker_field(const QString& text, const QString& start_marker, const QString& end_marker);
