#pragma once
// 16-bit PCM WAV files.
#include <QString>
#include <QtGlobal>

// Writes mono samples as a WAV file, replacing the file only once all of it is written.
// False when the file can't be written.
bool write_wav_file(const QString& path, const qint16* samples, qint64 count, int sample_rate);
