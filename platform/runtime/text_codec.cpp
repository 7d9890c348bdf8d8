/*
 * Turns the bytes of text files into QString, and text to and from GBK. decode_text_file tries the
 * marks, then valid UTF-8, and leaves the rest to from_gbk; that order matters, since many UTF-8
 * sequences also read as GB18030. Both GBK functions go through iconv_convert, which puts a
 * replacement for what it can't convert and carries on.
 */
#include "platform/runtime/text_codec.h"

#include <iconv.h>

#include <QStringDecoder>
#include <cerrno>
#include <cstring>

namespace {

// Converts with iconv; an input unit (unit bytes) that can't be converted becomes `replacement`.
QByteArray iconv_convert(const char* to, const char* from, const QByteArray& in, int unit,
                         const QByteArray& replacement) {
    iconv_t cd = iconv_open(to, from);
    // An encoding pair iconv doesn't know gives an empty result, just as empty input does.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t src_left = in.size();
    char* dst = out.data();
    size_t dst_left = out.size();
    while (src_left > 0) {
        if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1))
            break;
        // The output is full. iconv has already moved src and dst past what it converted, so the
        // loop can go on from there; dst is worked out anew because resize may move the buffer.
        if (errno == E2BIG) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dst_left = out.size() - used;
            continue;
        }
        if (dst_left < static_cast<size_t>(replacement.size())) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2 + replacement.size());
            dst = out.data() + used;
            dst_left = out.size() - used;
        }
        memcpy(dst, replacement.constData(), replacement.size());
        dst += replacement.size();
        dst_left -= replacement.size();
        // Never more than what is left, so a sequence cut off at the end can't make src_left wrap
        // around.
        size_t n = std::min<size_t>(unit, src_left);
        // A UTF-16 surrogate pair is one character: one replacement.
        if (unit == 2 && src_left >= 4 && (static_cast<unsigned char>(src[1]) & 0xFC) == 0xD8)
            n = 4;
        src += n;
        src_left -= n;
    }
    // Without input, iconv writes what it still holds back; this must come before the length is
    // taken from dst.
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    iconv_close(cd);
    out.resize(dst - out.data());
    return out;
}

}  // namespace

namespace text_codec {

bool is_valid_utf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call. decode() works only when its result is turned into a QString, hence the cast before
    // hasError().
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)dec.decode(bytes).operator QString();
    return !dec.hasError();
}

QString from_gbk(const QByteArray& bytes) {
    // The replacement is U+FFFD in little-endian order, one for each byte skipped.
    const QByteArray utf16 = iconv_convert("UTF-16LE", "GB18030", bytes, 1, QByteArray("\xFD\xFF", 2));
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray to_gbk(const QString& text) {
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return iconv_convert("GBK", "UTF-16LE", utf16, 2, QByteArray("?"));
}

QString decode_text_file(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // The division drops an odd last byte: 5 bytes after the mark give 2 units.
    if (bytes.startsWith("\xFF\xFE"))
        return QString(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    if (is_valid_utf8(bytes))
        return QString::fromUtf8(bytes);
    return from_gbk(bytes);
}

}  // namespace text_codec
