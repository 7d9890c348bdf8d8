#pragma once
// The five speech engines of the voice schemes: 1 Chinese female, 2 Chinese male, 3 English female,
// 4 English male, 5 Cantonese female.
#include <QString>

namespace speech_engines {

// "中文女声" ... "粤语女声"; "" for any other number.
QString voice_word(int engine);
// The macro language: "ENG" for the English voices 3 and 4, "CHN" for every other number.
QString macro_language(int engine);

}  // namespace speech_engines
