#pragma once
// The installed voices: the file "voices.ini" of the data folder holds one section per voice token
// ("VW Hui", ...) with its values: "VoiceData" (the voice's data folder, relative to the data folder
// unless absolute), "Language" where the token has one, and "EspeakVoice", the espeak-ng voice that
// speaks for it.
#include <QString>

namespace voice_registry {

QString file();
// The value, or "" when the file, the token or the value is missing.
QString value(const QString& token, const QString& valuename);
// "VoiceData" as a folder path ending with "/"; "" when the token has none.
QString data_folder(const QString& token);
// The token of a speech engine: 1 "VW Hui", 2 "VW Liang", 3 "VW Julie", 4 "VW Paul",
// 5 "VEXLOSoft CHTFemale"; "" for any other number.
QString engine_token(int engine);

}  // namespace voice_registry
