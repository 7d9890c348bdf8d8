/*
 * Builds an icon file from a list of images: a directory of fixed-size entries followed by the
 * bitmaps. Head and body grow side by side in one loop, since each directory entry needs its
 * bitmap's size and its offset from the start of the file. They are joined only when written, so
 * the directory order is also the order of the bitmaps.
 */
#include "tools/datagen/ico_writer.h"

#include <QSaveFile>

namespace {

void put16(QByteArray& b, quint16 v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& b, quint32 v) {
    put16(b, static_cast<quint16>(v & 0xffff));
    put16(b, static_cast<quint16>(v >> 16));
}

// A bitmap entry: header, colour rows bottom-up, then the transparency mask that older readers use.
QByteArray dib(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width();
    const int h = img.height();
    // One bit a pixel, with rows padded to 4 bytes: 24 pixels take 4 bytes, 48 take 8.
    const int mask_row = ((w + 31) / 32) * 4;
    QByteArray b;
    put32(b, 40);
    put32(b, static_cast<quint32>(w));
    // The height in an icon's bitmap header counts the colour rows and the mask rows together.
    put32(b, static_cast<quint32>(h * 2));
    put16(b, 1);
    put16(b, 32);
    put32(b, 0);
    put32(b, static_cast<quint32>(w * h * 4 + mask_row * h));
    for (int i = 0; i < 4; ++i)
        put32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            b.append(static_cast<char>(qBlue(line[x])));
            b.append(static_cast<char>(qGreen(line[x])));
            b.append(static_cast<char>(qRed(line[x])));
            b.append(static_cast<char>(qAlpha(line[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(mask_row, '\0');
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        b.append(row);
    }
    return b;
}

}  // namespace

namespace ico_writer {

bool write(const QString& path, const QList<QImage>& images) {
    QByteArray head;
    QByteArray body;
    put16(head, 0);
    put16(head, 1);
    put16(head, static_cast<quint16>(images.size()));
    // The first bitmap follows the directory: with six images it starts at 6 + 16 * 6 = 102.
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (const QImage& img : images) {
        const QByteArray entry = dib(img);
        // The size has a single byte, in which 0 stands for 256.
        head.append(static_cast<char>(img.width() >= 256 ? 0 : img.width()));
        head.append(static_cast<char>(img.height() >= 256 ? 0 : img.height()));
        head.append('\0');
        head.append('\0');
        put16(head, 1);
        put16(head, 32);
        put32(head, static_cast<quint32>(entry.size()));
        put32(head, offset);
        offset += static_cast<quint32>(entry.size());
        body.append(entry);
    }
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head + body) == head.size() + body.size() && f.commit();
}

}  // namespace ico_writer
