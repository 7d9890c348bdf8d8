#include "tools/datagen/audio_writer.h"

#include <lame/lame.h>

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/little_endian.h"
#include "tools/datagen/sound.h"

namespace {

std::vector<short> pcm16(const sound& s) {
    std::vector<short> out;
    out.reserve(s.samples().size());
    for (float v : s.samples())
        out.push_back(static_cast<short>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    return out;
}

bool save(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

}  // namespace

namespace audio_writer {

bool wav(const QString& path, const sound& s) {
    const std::vector<short> pcm = pcm16(s);
    const auto data_bytes = static_cast<quint32>(pcm.size() * 2);
    QByteArray b;
    b.append("RIFF");
    put32(b, 36 + data_bytes);
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<quint32>(s.rate()));
    put32(b, static_cast<quint32>(s.rate()) * 2);
    put16(b, 2);
    put16(b, 16);
    b.append("data");
    put32(b, data_bytes);
    for (short v : pcm)
        put16(b, static_cast<quint16>(v));
    return save(path, b);
}

bool mp3(const QString& path, const sound& s, int kbps) {
    std::vector<short> pcm = pcm16(s);
    lame_t lame = lame_init();
    if (!lame)
        return false;
    lame_set_in_samplerate(lame, s.rate());
    lame_set_out_samplerate(lame, s.rate());
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_write_id3tag_automatic(lame, 0);
    bool ok = lame_init_params(lame) >= 0;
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
    lame_close(lame);
    return ok && save(path, QByteArray(reinterpret_cast<const char*>(out.data()), written));
}

}  // namespace audio_writer
