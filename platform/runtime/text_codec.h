#pragma once
#include <QByteArray>
#include <QString>

namespace text_codec {

// Text files: a BOM decides; else UTF-8 when the bytes are valid UTF-8; else GB18030.
QString decode_text_file(const QByteArray& bytes);

bool is_valid_utf8(const QByteArray& bytes);

// Legacy 8-bit text of the Chinese code page (GBK is a subset of GB18030).
QString from_gbk(const QByteArray& bytes);
// Characters GBK can't hold become '?'.
QByteArray to_gbk(const QString& text);

}  // namespace text_codec
