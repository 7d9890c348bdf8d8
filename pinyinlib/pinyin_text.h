#pragma once
#include <string>
#include <string_view>

// Pinyin of GBK text. A unit is one byte, or a byte of 0x81 or more with the byte after it.
namespace kestrum {

// The text of one unit of `length` bytes (1 or 2); empty when the unit converts to nothing.
std::string CharToPinyin(const char* unit, int length);
// The first character of CharToPinyin's text, or empty.
std::string FirstLetterOf(const char* unit, int length);
// Every unit's text, one blank between non-empty ones.
std::string TextToSpell(std::string_view text);
// Every unit's first letter, run together.
std::string TextToInitials(std::string_view text);

}  // namespace kestrum
