#pragma once
// How a text given to the speech library is spoken: runs of plain text, and the one element it
// honours, <silence msec="N"/> (N of one to five digits). Everything else, "<" and "&" included, is
// plain text. Runs are cut after sentence ends (and long ones after clauses) so that each can be
// synthesised on its own and the first sound comes soon.
#include <QString>
#include <vector>

struct speech_part {
    int offset = 0;  // in UTF-16 units of the text
    int length = 0;
    int silence_ms = -1;  // -1 for a run of text
    bool operator==(const speech_part&) const = default;
};

std::vector<speech_part> speech_parts(const QString& text);
