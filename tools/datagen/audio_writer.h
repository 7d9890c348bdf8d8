#pragma once
// Sound files: 16-bit PCM WAV, and MP3 through LAME.
#include <QString>

class sound;

namespace audio_writer {

bool wav(const QString& path, const sound& s);
bool mp3(const QString& path, const sound& s, int kbps);

}  // namespace audio_writer
