/*
 * Writes a picture as a single-image GIF: pixels are reduced to palette indices, the indices are
 * compressed, and the whole file is built in memory before it goes to disk. lzw turns the indices
 * into codes of growing width, and code_packer joins these into bytes and length-prefixed blocks.
 * The palette size fixes the starting code width, so the colours must be settled before the pixels
 * are coded.
 */
#include "tools/datagen/gif_writer.h"

#include <QHash>
#include <QSaveFile>
#include <vector>

namespace {

void put16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}

// Variable-width codes packed least significant bit first into sub-blocks of at most 255 bytes.
class code_packer {
  public:
    void put(int code, int width) {
        // At most 7 bits wait here between calls and a code has at most 12, so 32 bits are enough.
        // Code 4 and then code 1, both 3 bits wide, give 4 | 1 << 3 = 12.
        bits_ |= static_cast<quint32>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.append(static_cast<char>(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Call it once, after the last put: the leftover bits are padded with zeros to a byte but stay
    // counted, so a second call would append them again.
    QByteArray blocks() {
        if (count_ > 0)
            bytes_.append(static_cast<char>(bits_ & 0xff));
        QByteArray out;
        for (qsizetype at = 0; at < bytes_.size(); at += 255) {
            const qsizetype n = std::min<qsizetype>(255, bytes_.size() - at);
            out.append(static_cast<char>(n));
            out.append(bytes_.mid(at, n));
        }
        out.append('\0');
        return out;
    }

  private:
    QByteArray bytes_;
    quint32 bits_ = 0;
    int count_ = 0;
};

QByteArray lzw(const std::vector<uchar>& pixels, int min_code_size) {
    const int clear = 1 << min_code_size;
    const int end = clear + 1;
    code_packer out;
    QHash<quint32, int> table;
    int next = end + 1;
    int width = min_code_size + 1;
    out.put(clear, width);
    int prefix = -1;
    for (uchar p : pixels) {
        if (prefix < 0) {
            prefix = p;
            continue;
        }
        // The pixel takes the low 8 bits and the prefix code the bits above, so no two pairs share
        // a key.
        const quint32 key = static_cast<quint32>(prefix) << 8 | p;
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = found.value();
            continue;
        }
        out.put(prefix, width);
        if (next < 4096) {
            table.insert(key, next++);
            // The decoder's table lags one entry behind, so the width grows one entry late. With a
            // minimum size of 2, adding code 7 makes `next` 8 and keeps 3 bits; adding code 8
            // makes it 9 and moves to 4.
            if (next > (1 << width) && width < 12)
                ++width;
        } else {
            // All 4096 codes are taken: the clear code still goes out at the old width, and then
            // both sides start afresh.
            out.put(clear, width);
            table.clear();
            next = end + 1;
            width = min_code_size + 1;
        }
        prefix = p;
    }
    if (prefix >= 0)
        out.put(prefix, width);
    out.put(end, width);
    return out.blocks();
}

}  // namespace

namespace gif_writer {

bool write(const QString& path, const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    bool transparent = false;
    for (int y = 0; y < argb.height() && !transparent; ++y)
        for (int x = 0; x < argb.width() && !transparent; ++x)
            transparent = qAlpha(argb.pixel(x, y)) < 128;
    // Index 0 is kept for the transparent colour; the rest come from Qt's own quantiser.
    QImage opaque = argb.convertToFormat(QImage::Format_RGB32);
    QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> colours = indexed.colorTable();
    const int offset = transparent ? 1 : 0;
    // Transparency needs a slot of its own, so a full palette loses its last colour and the
    // picture is mapped again to the remaining 255.
    if (colours.size() + offset > 256) {
        colours.resize(256 - offset);
        indexed = opaque.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
    }
    // The table's size must be a power of two: 5 entries need 3 bits and leave 3 slots, filled
    // with white below.
    int bits = 1;
    while ((1 << bits) < colours.size() + offset)
        ++bits;
    std::vector<uchar> pixels;
    pixels.reserve(static_cast<size_t>(argb.width()) * argb.height());
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            pixels.push_back(
                qAlpha(argb.pixel(x, y)) < 128 ? 0 : static_cast<uchar>(indexed.pixelIndex(x, y) + offset));

    QByteArray b("GIF89a");
    put16(b, argb.width());
    put16(b, argb.height());
    b.append(static_cast<char>(0x80 | (bits - 1)));  // a global colour table of 2^bits entries
    b.append('\0');
    b.append('\0');
    for (int i = 0; i < (1 << bits); ++i) {
        const int c = i - offset;
        const QRgb rgb = c >= 0 && c < colours.size() ? colours[c] : qRgb(255, 255, 255);
        b.append(static_cast<char>(qRed(rgb)));
        b.append(static_cast<char>(qGreen(rgb)));
        b.append(static_cast<char>(qBlue(rgb)));
    }
    if (transparent) {
        b.append("\x21\xf9\x04\x01\x00\x00\x00\x00", 8);  // graphic control: index 0 is transparent
    }
    b.append(',');
    put16(b, 0);
    put16(b, 0);
    put16(b, argb.width());
    put16(b, argb.height());
    b.append('\0');
    // GIF asks for at least 2 here, even when the palette has only two entries.
    const int min_code_size = std::max(2, bits);
    b.append(static_cast<char>(min_code_size));
    b.append(lzw(pixels, min_code_size));
    b.append(';');

    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size() && f.commit();
}

}  // namespace gif_writer
