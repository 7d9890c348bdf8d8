/*
 * Turns a sound's float samples, or a WAV file already on disk, into 16-bit mono samples and
 * writes them as WAV or MP3. Both MP3 routes meet in encode, which builds the complete file in
 * memory, because its first frame can be filled in only once the last one is known, and then hands
 * the bytes to save. Failures come back as false.
 */
#include "tools/datagen/audio_writer.h"

#include <lame/lame.h>

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/media/wav_file.h"
#include "tools/datagen/sound.h"

namespace {

// Clamping comes before the cast, since a value past full scale would not fit a short. 1.0 becomes
// 32767 and -1.0 becomes -32767, so -32768 does not occur.
std::vector<short> pcm16(const sound& s) {
    std::vector<short> out;
    out.reserve(s.samples().size());
    for (float v : s.samples())
        out.push_back(static_cast<short>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    return out;
}

// QSaveFile writes to a temporary file and replaces `path` only in commit, so a short write leaves
// an earlier file as it was.
bool save(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

bool encode(const QString& path, const std::vector<short>& pcm, int rate, int kbps) {
    lame_t lame = lame_init();
    if (!lame)
        return false;
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    // The tag frame tells a decoder how many samples of encoder delay and padding to drop, so the sound
    // is heard from its first sample instead of after some 50 ms of silence.
    lame_set_bWriteVbrTag(lame, 1);
    // An ID3 tag at the front would shift the placeholder frame, which the copy below expects at
    // offset 0.
    lame_set_write_id3tag_automatic(lame, 0);
    bool ok = lame_init_params(lame) >= 0;
    // LAME's worst case is 1.25 bytes a sample plus 7200: 22,050 samples get 27,562 + 7,200 bytes.
    std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200);
    int written = 0;
    if (ok) {
        written = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                                     static_cast<int>(out.size()));
        ok = written >= 0;
    }
    if (ok) {
        const int tail =
            lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
        ok = tail >= 0;
        written += std::max(tail, 0);
    }
    if (ok) {
        // The tag takes the place of the empty frame the encoder put first.
        unsigned char tag[2880];
        // This has to follow the flush, when the totals are final. LAME returns the size it needs
        // when the buffer is too small, hence the check against the size of `tag`.
        const size_t n = lame_get_lametag_frame(lame, tag, sizeof tag);
        ok = n > 0 && n <= sizeof tag && static_cast<int>(n) <= written;
        if (ok)
            std::copy(tag, tag + n, out.begin());
    }
    lame_close(lame);
    return ok && save(path, QByteArray(reinterpret_cast<const char*>(out.data()), written));
}

// The samples of a mono 16-bit PCM WAV file; empty when it is none.
std::vector<short> read_wav(const QString& path, int& rate) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return {};
    bool pcm_mono16 = false;
    // Chunks are found by id, so others may stand between "fmt " and "data". A data chunk met
    // before a fitting format is passed over.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const auto size = static_cast<qsizetype>(qFromLittleEndian<quint32>(b.constData() + at + 4));
        const char* chunk = b.constData() + at + 8;
        if (at + 8 + size > b.size())
            return {};
        if (id == "fmt " && size >= 16) {
            pcm_mono16 = qFromLittleEndian<quint16>(chunk) == 1 &&
                         qFromLittleEndian<quint16>(chunk + 2) == 1 &&
                         qFromLittleEndian<quint16>(chunk + 14) == 16;
            rate = static_cast<int>(qFromLittleEndian<quint32>(chunk + 4));
        } else if (id == "data" && pcm_mono16) {
            std::vector<short> out(static_cast<std::size_t>(size / 2));
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = qFromLittleEndian<qint16>(chunk + 2 * i);
            return out;
        }
        // Chunks start on even offsets: 5 bytes of content in a chunk at 12 put the next one at
        // 26.
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace

namespace audio_writer {

bool wav(const QString& path, const sound& s) {
    const std::vector<short> pcm = pcm16(s);
    return write_wav_file(path, pcm.data(), static_cast<qint64>(pcm.size()), s.rate());
}

bool mp3(const QString& path, const sound& s, int kbps) {
    return encode(path, pcm16(s), s.rate(), kbps);
}

bool mp3_from_wav(const QString& wav_path, const QString& mp3_path, int kbps) {
    int rate = 0;
    const std::vector<short> pcm = read_wav(wav_path, rate);
    return !pcm.empty() && encode(mp3_path, pcm, rate, kbps);
}

}  // namespace audio_writer
