/*
 * Checks three small helpers on fixed inputs: nullable values, path joining, and the decoding and
 * encoding of legacy text.
 */
#include <gtest/gtest.h>

#include "platform/runtime/nullable.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/text_codec.h"

namespace {

TEST(Nullable, NullIsNeitherEmptyNorZeroAndJoinsToNull) {
    const nstring null_text;
    const nstring empty = QString();
    EXPECT_TRUE(isnull(null_text));
    EXPECT_FALSE(isnull(empty));
    EXPECT_NE(null_text, empty);
    EXPECT_NE(nlong(), nlong(0));
    EXPECT_EQ(join(nstring("a"), nstring("b"), nstring("c")), nstring("abc"));
    EXPECT_FALSE(join(nstring("a"), null_text, nstring("c")).has_value());
    EXPECT_EQ(join(empty, nstring("x")), nstring("x"));
}

TEST(Paths, JoinUsesOneForwardSlash) {
    struct row {
        const char *folder, *name, *expected;
    };
    // In the second row the folder's slash and the name's leading backslash become one slash, and
    // the other backslash turns forward. An empty folder adds no slash, which would make a
    // relative name absolute.
    const row cases[] = {{"/d", "Music/a.mp3", "/d/Music/a.mp3"},
                         {"/d/", "\\Music\\a.mp3", "/d/Music/a.mp3"},
                         {"C:\\old\\", "x", "C:/old/x"},
                         {"/", "x", "/x"},
                         {"", "x", "x"}};
    for (const row& c : cases)
        EXPECT_EQ(runtime_paths::join_path(c.folder, c.name), QString(c.expected))
            << c.folder << " " << c.name;
}

TEST(TextCodec, GbkRoundTripAndBoms) {
    const QString s = QStringLiteral("行a丂");
    EXPECT_EQ(text_codec::from_gbk(text_codec::to_gbk(s)), s);
    // The emoji is two UTF-16 units and still gives a single '?'.
    EXPECT_EQ(text_codec::to_gbk(QStringLiteral("a😀b")), QByteArray("a?b"));
    QByteArray le("\xFF\xFE", 2);
    // utf16() holds units in the machine's byte order, so these bytes agree with the FF FE mark on
    // a little-endian machine.
    le.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    EXPECT_EQ(text_codec::decode_text_file(le), s);
}

}  // namespace
