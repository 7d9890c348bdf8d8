#pragma once
// 16-bit PCM WAV files.
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

// Writes mono samples as a WAV file, replacing the file only once all of it is written.
// False when the file can't be written.
bool write_wav_file(const QString& path, const qint16* samples, qint64 count, int sample_rate);

// A mono WAV file written piece by piece, for audio that is never held whole; the file is replaced
// only by commit, and only when every piece was written.
class wav_writer {
  public:
    wav_writer(const QString& path, int sample_rate);
    bool write(const qint16* samples, qint64 count);
    bool commit();

  private:
    QSaveFile file_;
    int rate_;
    quint64 data_bytes_ = 0;
    bool ok_ = false;
};
