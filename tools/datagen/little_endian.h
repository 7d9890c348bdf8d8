#pragma once
// Numbers as the file formats of sounds and icons store them: least significant byte first.
#include <QByteArray>

inline void put16(QByteArray& b, quint16 v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>(v >> 8));
}

inline void put32(QByteArray& b, quint32 v) {
    put16(b, static_cast<quint16>(v & 0xffff));
    put16(b, static_cast<quint16>(v >> 16));
}
