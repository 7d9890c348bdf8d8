#!/usr/bin/env python3
"""Writes pinyinlib/pinyin_tables.cpp: the syllable table and the GBK index table.

Source: the Unihan readings (Debian package unicode-data). Every two-byte GBK code is decoded with
glibc's iconv, the character's Mandarin reading is looked up, its tone marks are stripped and the
syllable is numbered. A few characters get a fixed reading of our own (OVERRIDES).

Run by hand when the source or the overrides change; the build uses the committed output.
    python3 pinyinlib/tools/make_pinyin_tables.py [Unihan_Readings.txt.bz2] [output.cpp]
"""

import bz2
import ctypes
import os
import sys
import unicodedata

DEFAULT_SOURCE = "/usr/share/unicode/Unihan_Readings.txt.bz2"
COPYRIGHT = "/usr/share/doc/unicode-data/copyright"
DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pinyin_tables.cpp")

# Fields in order of preference; the first reading of the first field present is taken.
FIELDS = ("kMandarin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013", "kHanyuPinyin")

# Readings the table must give whatever the source says: (GBK code, character, syllable).
OVERRIDES = (
    (0xB0A1, "啊", "a"),
    (0xD6D0, "中", "zhong"),
    (0xD6D8, "重", "zhong"),
    (0xD0D0, "行", "hang"),
    (0xB3A4, "长", "zhang"),
    (0xC0D6, "乐", "le"),
    (0x8140, "丂", "yu"),
    (0x8161, "乤", "hal"),
    (0x83C5, "兣", "gongli"),
    (0x83C4, "兡", "baike"),
)

# Rows without readings: symbols, kana, Greek, Cyrillic, pinyin letters, box drawing, and 0xFE.
EMPTY_ROWS = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xFE}
LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)
MAX_SYLLABLE = 6


class Iconv:
    """glibc iconv through ctypes, so the table follows the same GBK mapping as the system."""

    def __init__(self, to_code, from_code):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                                    ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                                    ctypes.POINTER(ctypes.c_size_t)]
        self.libc.iconv_close.argtypes = [ctypes.c_void_p]
        self.cd = self.libc.iconv_open(to_code.encode(), from_code.encode())
        if self.cd in (None, ctypes.c_void_p(-1).value):
            raise RuntimeError("iconv_open %s -> %s failed" % (from_code, to_code))

    def convert(self, data):
        """The converted bytes, or None when iconv rejects the input."""
        inbuf = ctypes.create_string_buffer(data, len(data))
        outbuf = ctypes.create_string_buffer(16)
        inptr = ctypes.cast(inbuf, ctypes.c_char_p)
        outptr = ctypes.cast(outbuf, ctypes.c_char_p)
        inleft = ctypes.c_size_t(len(data))
        outleft = ctypes.c_size_t(len(outbuf))
        self.libc.iconv(self.cd, None, None, None, None)
        rc = self.libc.iconv(self.cd, ctypes.byref(inptr), ctypes.byref(inleft), ctypes.byref(outptr),
                             ctypes.byref(outleft))
        if rc == ctypes.c_size_t(-1).value or inleft.value != 0:
            return None
        return outbuf.raw[:len(outbuf) - outleft.value]


def strip_tones(reading):
    """ASCII syllable of a toned reading: marks dropped, ü written v."""
    out = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":
            if out and out[-1] == "u":
                out[-1] = "v"
        elif unicodedata.combining(ch):
            continue
        else:
            out.append(ch)
    syllable = "".join(out)
    if not syllable.isascii() or not syllable.isalpha():
        raise ValueError("unexpected reading %r" % reading)
    return syllable


def first_reading(field, value):
    """The first reading of a Unihan field value."""
    first = value.split()[0]
    if field in ("kXHC1983", "kTGHZ2013", "kHanyuPinyin"):
        first = first.split(":", 1)[1].split(",")[0]
    elif field == "kHanyuPinlu":
        first = first.split("(", 1)[0]
    return first


def read_unihan(path):
    """Code point -> {field: value} for the fields that carry Mandarin readings."""
    readings = {}
    header = []
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                if not readings:
                    header.append(line.rstrip("\n"))
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[1] not in FIELDS:
                continue
            readings.setdefault(int(parts[0][2:], 16), {})[parts[1]] = parts[2]
    return readings, header


def reading_of(fields):
    for field in FIELDS:
        if field in fields:
            return strip_tones(first_reading(field, fields[field]))
    return None


def build(source):
    readings, header = read_unihan(source)
    to_utf32 = Iconv("UTF-32LE", "GBK")
    syllable_of = {}
    for lead in LEADS:
        if lead in EMPTY_ROWS:
            continue
        for trail in TRAILS:
            if trail == 0x7F:
                continue
            decoded = to_utf32.convert(bytes((lead, trail)))
            if decoded is None or len(decoded) != 4:
                continue
            char = decoded.decode("utf-32-le")
            # Compatibility ideographs carry no readings of their own; their unified forms do.
            syllable = reading_of(readings.get(ord(char), {})) or reading_of(
                readings.get(ord(unicodedata.normalize("NFC", char)), {}))
            if syllable:
                syllable_of[(lead << 8) | trail] = syllable
    for code, char, syllable in OVERRIDES:
        decoded = to_utf32.convert(bytes((code >> 8, code & 0xFF)))
        if decoded is None or decoded.decode("utf-32-le") != char:
            raise RuntimeError("GBK %04X is not %s" % (code, char))
        syllable_of[code] = syllable
    for syllable in syllable_of.values():
        if len(syllable) > MAX_SYLLABLE:
            raise RuntimeError("syllable too long: %s" % syllable)
    return syllable_of, header


def licence_lines(header):
    """The source's own header lines and the permission notice that must travel with derived data."""
    kept = [line for line in header if line.startswith(("# Unihan_", "# Date", "# Unicode version", "# ©",
                                                         "# Unicode and", "# For terms"))]
    lines = ["// " + line[2:] for line in kept]
    with open(COPYRIGHT, encoding="utf-8") as f:
        text = f.read()
    start = text.index("COPYRIGHT AND PERMISSION NOTICE")
    end = text.index("authorization of the copyright holder.") + len("authorization of the copyright holder.")
    lines.append("//")
    for line in text[start:end].splitlines():
        line = " ".join(line.split())
        lines.append("// " + line if line else "//")
    return lines


def write(syllable_of, header, output):
    syllables = sorted(set(syllable_of.values()))
    number = {s: i + 1 for i, s in enumerate(syllables)}
    lines = []
    lines.append("// Generated by pinyinlib/tools/make_pinyin_tables.py; do not edit.")
    lines.append("//")
    lines.append("// Readings derived from the Unicode Han Database (Unihan), modified: tone marks stripped,")
    lines.append("// one reading per character, mapped to GBK, a few readings replaced.")
    lines.extend(licence_lines(header))
    lines.append("")
    lines.append('#include "pinyinlib/pinyin_tables.h"')
    lines.append("")
    lines.append("namespace kestrum {")
    lines.append("")
    lines.append("// clang-format off")
    lines.append("const unsigned char kSyllables[kSyllableCount + 1][kSyllableRecord] = {")
    lines.append("    {0},")
    for s in syllables:
        lines.append("    {%d, %s},  // %d" % (len(s), ", ".join("'%s'" % c for c in s), number[s]))
    lines.append("};")
    lines.append("")
    lines.append("const std::uint16_t kPinyinIndex[kIndexRows * kIndexColumns] = {")
    for lead in LEADS:
        row = [number.get(syllable_of.get((lead << 8) | trail), 0) for trail in TRAILS]
        lines.append("    // %02X" % lead)
        for start in range(0, len(row), 16):
            lines.append("    " + " ".join("%d," % n for n in row[start:start + 16]))
    lines.append("};")
    lines.append("// clang-format on")
    lines.append("")
    lines.append("static_assert(sizeof(kSyllables) / kSyllableRecord == kSyllableCount + 1);")
    lines.append("")
    lines.append("}  // namespace kestrum")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return len(syllables)


def write_count(count, output):
    """Keeps the header's syllable count in step with the table."""
    header_path = os.path.join(os.path.dirname(output), "pinyin_tables.h")
    with open(header_path, encoding="utf-8") as f:
        text = f.read()
    marker = "inline constexpr int kSyllableCount = "
    start = text.index(marker) + len(marker)
    end = text.index(";", start)
    with open(header_path, "w", encoding="utf-8") as f:
        f.write(text[:start] + str(count) + text[end:])


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    output = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT)
    syllable_of, header = build(source)
    count = write(syllable_of, header, output)
    write_count(count, output)
    print("%d syllables, %d characters with a reading" % (count, len(syllable_of)))


if __name__ == "__main__":
    main()
