/*
 * Turns GBK text into pinyin or initials by cutting it into units of one or two bytes and asking
 * unit_text for the text of each. The lead byte picks the converter: rows 0xA2, 0xA3 and 0xA6 are
 * computed, other pairs go through kPinyinIndex to a record in kSyllables, and single bytes
 * through kKeptBytes. The lookups return views into constant tables, so nothing is allocated until
 * a public function builds its std::string. An empty view means that the unit gives nothing.
 */
#include "pinyinlib/pinyin_text.h"

#include <array>
#include <cstdint>

#include "pinyinlib/pinyin_tables.h"

namespace kestrum {
namespace {

using byte = unsigned char;

// Holds each byte value at its own index, so that a one-character view has static storage to point
// at instead of a dead local.
constexpr std::array<char, 256> kByteChars = [] {
    std::array<char, 256> chars{};
    for (int i = 0; i < 256; ++i)
        chars[i] = static_cast<char>(i);
    return chars;
}();

std::string_view byte_text(byte b) {
    return {&kByteChars[b], 1};
}

// Letters, digits and the punctuation that survives; blanks and the rest are separators.
constexpr std::array<bool, 128> kKeptBytes = [] {
    std::array<bool, 128> kept{};
    for (int c = '0'; c <= '9'; ++c)
        kept[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        kept[c] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        kept[c] = true;
    for (int c : {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x28, 0x29, 0x2A, 0x2B,
                  0x2D, 0x2E, 0x3A, 0x3C, 0x3E, 0x3F, 0x40, 0x5B, 0x5D, 0x5E})
        kept[c] = true;
    return kept;
}();

constexpr std::string_view kNumbers[] = {"",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                                         "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

// Runs of numbered symbols in row 0xA2: first trail byte and length.
struct numbered_run {
    byte first;
    byte count;
};
// Each run counts from 1 again: 0xC4 is 0xB1 + 19 and gives "20", the next byte 0xC5 gives "1". No
// count may exceed 20, the last entry of kNumbers.
constexpr numbered_run kNumberedRuns[] = {{0xA1, 10}, {0xB1, 20}, {0xC5, 20},
                                          {0xD9, 10}, {0xE5, 10}, {0xF1, 12}};

// Capital and small letters share the table, by position in the alphabet.
constexpr std::string_view kGreek[] = {"a", "b", "g", "d", "e", "z", "e", "th", "i",  "k",  "l",  "m",
                                       "n", "x", "o", "p", "r", "s", "t", "u",  "ph", "kh", "ps", "o"};

std::string_view numbered_symbol(byte trail) {
    for (const numbered_run& run : kNumberedRuns) {
        if (trail >= run.first && trail < run.first + run.count)
            return kNumbers[trail - run.first + 1];
    }
    return {};
}

std::string_view full_width(byte trail) {
    // The kept ranges lie 0x80 above their ASCII forms: 0xA8 becomes 0x28 "(", 0xC1 becomes "A".
    const bool kept = trail == 0xA8 || trail == 0xA9 || (trail >= 0xB0 && trail <= 0xB9) ||
                      (trail >= 0xC1 && trail <= 0xDB) || trail == 0xDD || (trail >= 0xE1 && trail <= 0xFA);
    return kept ? byte_text(trail - 0x80) : std::string_view{};
}

std::string_view greek(byte trail) {
    if (trail >= 0xA1 && trail <= 0xB8)
        return kGreek[trail - 0xA1];
    if (trail >= 0xC1 && trail <= 0xD8)
        return kGreek[trail - 0xC1];
    return {};
}

std::string_view syllable(byte lead, byte trail) {
    // Lead 0xFF would be row 126, one past the table, and trail 0xFF column 191, the start of the
    // next row. unit_text has already ruled out the lower bounds.
    if (lead == 0xFF || trail == 0xFF)
        return {};
    const unsigned char* record = kSyllables[kPinyinIndex[(lead - 0x81) * kIndexColumns + (trail - 0x40)]];
    return {reinterpret_cast<const char*>(record + 1), record[0]};
}

std::string_view one_byte(byte b) {
    return b < 0x80 && kKeptBytes[b] ? byte_text(b) : std::string_view{};
}

// The text of a unit, pointing into constant tables.
std::string_view unit_text(const byte* unit, std::size_t length) {
    if (length == 0)
        return {};
    // A pair with a trail byte below 0x40 ends here too: its lead byte is no ASCII, so the whole
    // pair gives nothing.
    if (length < 2 || unit[0] < 0x81 || unit[1] < 0x40)
        return one_byte(unit[0]);
    switch (unit[0]) {
        case 0xA2:
            return numbered_symbol(unit[1]);
        case 0xA3:
            return full_width(unit[1]);
        case 0xA6:
            return greek(unit[1]);
        default:
            return syllable(unit[0], unit[1]);
    }
}

// Calls `emit` with each unit's text, left to right.
template <class Emit>
void walk_units(std::string_view text, Emit emit) {
    const byte* p = reinterpret_cast<const byte*>(text.data());
    const byte* end = p + text.size();
    while (p < end) {
        // A lead byte at the very end is a unit of one, which keeps unit[1] inside the text.
        const std::size_t length = (*p >= 0x81 && end - p >= 2) ? 2 : 1;
        emit(unit_text(p, length));
        p += length;
    }
}

std::string_view checked_unit(const char* unit, int length) {
    if (unit == nullptr || length <= 0)
        return {};
    return unit_text(reinterpret_cast<const byte*>(unit), length >= 2 ? 2 : 1);
}

}  // namespace

std::string CharToPinyin(const char* unit, int length) {
    return std::string(checked_unit(unit, length));
}

std::string FirstLetterOf(const char* unit, int length) {
    return std::string(checked_unit(unit, length).substr(0, 1));
}

std::string TextToSpell(std::string_view text) {
    std::string spell;
    // A guess, not a bound: a six-letter syllable and its blank take 7 characters for 2 bytes.
    spell.reserve(text.size() * 3);
    walk_units(text, [&spell](std::string_view part) {
        if (part.empty())
            return;
        // Putting the blank before a part leaves no double or trailing blank where units were
        // dropped.
        if (!spell.empty())
            spell += ' ';
        spell += part;
    });
    return spell;
}

std::string TextToInitials(std::string_view text) {
    std::string initials;
    initials.reserve(text.size());
    walk_units(text, [&initials](std::string_view part) {
        if (!part.empty())
            initials += part.front();
    });
    return initials;
}

}  // namespace kestrum
