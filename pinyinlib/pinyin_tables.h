#pragma once

#include <cstdint>

namespace kestrum {

// Syllable records: a length byte and up to six lower-case letters; record 0 is the empty reading.
inline constexpr int kSyllableCount = 415;
inline constexpr int kSyllableRecord = 7;

// One syllable number per two-byte GBK code: row lead byte - 0x81, column trail byte - 0x40.
inline constexpr int kIndexRows = 126;
inline constexpr int kIndexColumns = 191;

extern const unsigned char kSyllables[kSyllableCount + 1][kSyllableRecord];
extern const std::uint16_t kPinyinIndex[kIndexRows * kIndexColumns];

}  // namespace kestrum
