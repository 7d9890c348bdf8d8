#include "platform/media/media_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "platform/media/wav_file.h"

namespace {

// MPEG-1 layer III frames (128 kbit/s, 44.1 kHz) of silence, laid out as an encoder writes them.
QByteArray mp3_frames(int count) {
    const QByteArray header("\xFF\xFB\x90\x64", 4);
    const int size = 144 * 128000 / 44100;
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += header + QByteArray(size - 4, '\0');
    return out;
}

// An ID3v2 tag of `size` bytes behind its header, as a large cover picture makes it.
QByteArray id3_tag(int size) {
    QByteArray out("ID3\x03\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        out += char((size >> shift) & 0x7f);
    return out + QByteArray(size, '\0');
}

class media_file_test : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(media_file_test, SongsPassAndWhatCantBeOneIsToldWithoutDecodingIt) {
    std::vector<qint16> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = qint16(8000 * std::sin(double(i) * 0.06));
    ASSERT_TRUE(write_wav_file(path("tone.wav"), tone.data(), qint64(tone.size()), 22050));
    ASSERT_TRUE(QDir().mkdir(path("folder.mp3")));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.mp3")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("device.mp3")));
    ASSERT_TRUE(QFile::link(path("nowhere.mp3"), path("dangling.mp3")));
    {
        QFile sparse(path("sparse.mp3"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(qint64(2) << 30));
    }
    const struct {
        QString path;
        media_file kind;
    } cases[] = {
        {path("tone.wav"), media_file::playable},
        {write("song.mp3", mp3_frames(100)), media_file::playable},
        {write("no name", mp3_frames(100)), media_file::playable},
        // A tag larger than the part that is looked at.
        {write("cover.mp3", id3_tag(1536 * 1024) + mp3_frames(100)), media_file::playable},
        {write("empty.mp3", {}), media_file::not_media},
        {write("text.mp3", QByteArray(4096, 'x')), media_file::not_media},
        {path("sparse.mp3"), media_file::not_media},
        {path("folder.mp3"), media_file::not_a_file},
        {path("pipe.mp3"), media_file::not_a_file},
        {path("device.mp3"), media_file::not_a_file},
        {path("missing.mp3"), media_file::missing},
        {path("dangling.mp3"), media_file::missing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_media_file(c.path), c.kind) << c.path.toStdString();
}
