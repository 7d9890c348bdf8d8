#pragma once
// Sound files: 16-bit PCM WAV, and MP3 through LAME.
#include <QString>

class sound;

namespace audio_writer {

bool wav(const QString& path, const sound& s);
bool mp3(const QString& path, const sound& s, int kbps);
// The MP3 of a mono 16-bit PCM WAV file.
bool mp3_from_wav(const QString& wav_path, const QString& mp3_path, int kbps);

}  // namespace audio_writer
