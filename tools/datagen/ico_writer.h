#pragma once
// Windows icon files holding one 32-bit image per size, readable by every icon reader.
#include <QImage>
#include <QList>
#include <QString>

namespace ico_writer {

bool write(const QString& path, const QList<QImage>& images);

}  // namespace ico_writer
