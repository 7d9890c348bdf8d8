#pragma once
// GIF files (Qt reads them but can't write them): one image of at most 256 colours, LZW-coded.
#include <QImage>
#include <QString>

namespace gif_writer {

// Pixels with alpha below one half become the transparent colour.
bool write(const QString& path, const QImage& image);

}  // namespace gif_writer
