// The data folder the build makes: every file is there and is what its name says.
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <cstring>

#include "app/password_form.h"
#include "app/schema.h"
#include "platform/runtime/ini_file.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

const QString data = QString::fromUtf8(TOLVANE_DATA_DIR);

// A file that can't be read gives no bytes, which the length checks then reject as too short.
QByteArray bytes_of(const QString& name) {
    QFile f(data + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each byte goes through quint8 because a plain char may be negative and would set all the higher
// bits. The caller makes sure that four bytes are there.
quint32 word32(const QByteArray& b, int at) {
    return static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8 |
           static_cast<quint8>(b[at + 2]) << 16 | static_cast<quint32>(static_cast<quint8>(b[at + 3])) << 24;
}

// Seconds of MPEG layer III audio when the whole file is a chain of frames, else -1.
double mp3_seconds(const QByteArray& b) {
    // Indexed by the header's 4-bit bit rate field; 0 and 15 are refused below, so the 15 entries
    // are enough. MPEG 2 and 2.5 share the second table.
    static const int v1_kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int v2_kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    // Each header gives the length of its frame and so the place of the next header. Empty input
    // gives 0, not -1.
    qsizetype at = 0;
    double seconds = 0;
    while (at + 4 <= b.size()) {
        const auto h = static_cast<quint32>(static_cast<quint8>(b[at])) << 24 |
                       static_cast<quint8>(b[at + 1]) << 16 | static_cast<quint8>(b[at + 2]) << 8 |
                       static_cast<quint8>(b[at + 3]);
        const int version = (h >> 19) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
        const int bitrate = (h >> 12) & 15;
        const int rate = (h >> 10) & 3;
        // Besides the 11 sync bits, this refuses the reserved version, layers other than III, and
        // bit rates or sample rates from which no frame length follows.
        if ((h >> 21) != 0x7ff || version == 1 || ((h >> 17) & 3) != 1 || bitrate == 0 || bitrate == 15 ||
            rate == 3)
            return -1;
        const bool v1 = version == 3;
        const int hz = rates[v1 ? 2 : version == 2 ? 1 : 0][rate];
        const int kbps = (v1 ? v1_kbps : v2_kbps)[bitrate];
        // At 64 kbps and 22,050 Hz a frame has 72 * 64000 / 22050 = 208 bytes, or 209 with the
        // padding bit, and lasts about 26 ms.
        at += (v1 ? 144 : 72) * kbps * 1000 / hz + ((h >> 9) & 1);
        seconds += (v1 ? 1152.0 : 576.0) / hz;
    }
    // A cut last frame carries `at` past the end, and stray bytes leave it short; both give -1.
    return at == b.size() ? seconds : -1;
}

// Root mean square of the decoded samples on the 16-bit scale: how loud the sound is.
double mp3_loudness(QByteArray b) {
    hip_t hip = hip_decode_init();
    // Room for more than one frame, which has at most 1152 samples a channel.
    std::vector<short> left(4608), right(4608);
    double sum = 0;
    qint64 count = 0;
    const auto take = [&](int n) {
        // A negative n, the decoder's error result, adds nothing and also ends the inner loop.
        for (int i = 0; i < n; ++i)
            sum += double(left[i]) * left[i];
        count += std::max(n, 0);
        return n;
    };
    for (qsizetype at = 0; at < b.size(); at += 512) {
        auto* chunk = reinterpret_cast<unsigned char*>(b.data() + at);
        int n = take(hip_decode1(hip, chunk, size_t(std::min<qsizetype>(512, b.size() - at)), left.data(),
                                 right.data()));
        // One chunk may complete several frames, and each call returns one, so empty input draws
        // out the rest.
        while (n > 0)
            n = take(hip_decode1(hip, chunk, 0, left.data(), right.data()));
    }
    hip_decode_exit(hip);
    return count ? std::sqrt(sum / count) : 0;
}

// The decoded samples a player gives out: the encoder's delay that the file's tag marks (-1 in
// `delay` without a tag) and the decoder's own 529 samples dropped.
std::vector<short> mp3_heard(QByteArray b, int& delay) {
    hip_t hip = hip_decode_init();
    std::vector<short> left(4608), right(4608), heard;
    mp3data_struct info{};
    delay = -1;
    int padding = -1;
    const auto take = [&](int n) {
        heard.insert(heard.end(), left.begin(), left.begin() + std::max(n, 0));
        return n;
    };
    for (qsizetype at = 0; at < b.size(); at += 512) {
        auto* chunk = reinterpret_cast<unsigned char*>(b.data() + at);
        // Starting each chunk at -1 and keeping the largest value means that a delay once found is
        // not lost to later chunks.
        int d = -1;
        int n = take(hip_decode1_headersB(hip, chunk, size_t(std::min<qsizetype>(512, b.size() - at)),
                                          left.data(), right.data(), &info, &d, &padding));
        delay = std::max(delay, d);
        while (n > 0) {
            n = take(hip_decode1_headersB(hip, chunk, 0, left.data(), right.data(), &info, &d, &padding));
            delay = std::max(delay, d);
        }
    }
    hip_decode_exit(hip);
    // A marked delay of 576 drops 576 + 529 = 1105 samples, about 50 ms at 22,050 Hz. Padding at
    // the end stays in, as only the opening is measured.
    const auto skip = static_cast<std::size_t>(std::max(delay, 0) + 529);
    // Fewer samples than the skip leave an empty result instead of an iterator past the end.
    heard.erase(heard.begin(), heard.begin() + std::min(skip, heard.size()));
    return heard;
}

// Root mean square of the first `count` samples on the 16-bit scale.
double opening_loudness(const std::vector<short>& samples, std::size_t count) {
    double sum = 0;
    count = std::min(count, samples.size());
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / count) : 0;
}

// Seconds of 16-bit PCM, else -1.
double wav_seconds(const QByteArray& b) {
    // Only the plain 44-byte header is accepted, with "data" at offset 36, because the test of the
    // opening reads samples straight from offset 44.
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " || b.mid(36, 4) != "data")
        return -1;
    const int format = static_cast<quint8>(b[20]) | static_cast<quint8>(b[21]) << 8;
    const int channels = static_cast<quint8>(b[22]);
    const int bits = static_cast<quint8>(b[34]);
    // The data must reach exactly to the end of the file, so a truncated file or one with trailing
    // chunks fails.
    if (format != 1 || bits != 16 || word32(b, 40) + 44 != static_cast<quint32>(b.size()))
        return -1;
    // Bytes over bytes a second: a mono file at 22,050 Hz uses 44,100 a second, so 88,200 bytes
    // last 2 seconds.
    return static_cast<double>(word32(b, 40)) / (word32(b, 24) * channels * 2);
}

// The numbers are lower bounds in seconds, well under the real lengths of the bells and music, so
// these can be retuned without touching the test.
TEST(DataFolder, SoundsAreRealAudibleAndLongEnough) {
    const std::pair<const char*, double> mp3s[] = {
        {"Music/连续铃声.MP3", 5},      {"Music/间隙铃声.MP3", 5},     {"Music/舒缓背景音乐.MP3", 15},
        {"Music/轻快背景音乐.MP3", 15}, {"Music/中文女声效果.MP3", 2}, {"Music/中文男声效果.MP3", 2},
        {"Music/英文女声效果.MP3", 2},  {"Music/英文男声效果.MP3", 2}, {"Music/粤语女声效果.MP3", 2}};
    for (const auto& [name, at_least] : mp3s) {
        const QByteArray mp3 = bytes_of(QString::fromUtf8(name));
        EXPECT_GE(mp3_seconds(mp3), at_least) << name;
        EXPECT_GT(mp3_loudness(mp3), 500) << name;
    }
    const std::pair<const char*, double> wavs[] = {
        {"提示音/提示音01.wav", 2}, {"提示音/提示音02.wav", 2}, {"logo.wav", 1}};
    for (const auto& [name, at_least] : wavs)
        EXPECT_GE(wav_seconds(bytes_of(QString::fromUtf8(name))), at_least) << name;
    // The last two checks test the helpers themselves: bytes that are no MP3 must not pass as a
    // sound, nor zeros as a loud one.
    EXPECT_EQ(mp3_seconds("RIFF....WAVE"), -1);
    EXPECT_LT(mp3_loudness(QByteArray(2000, '\0')), 1);
}

TEST(DataFolder, BellsAndChimesAreHeardFromTheirFirstMilliseconds) {
    // 5 ms at the sounds' rate of 22,050 Hz.
    constexpr std::size_t opening = 110;
    for (const char* name : {"Music/连续铃声.MP3", "Music/间隙铃声.MP3"}) {
        int delay = 0;
        const std::vector<short> heard = mp3_heard(bytes_of(QString::fromUtf8(name)), delay);
        // Without the mark the opening would still hold the encoder's delay, and the loudness
        // check below would measure near silence.
        EXPECT_GT(delay, 0) << name << ": the encoder's delay is marked for the decoder to drop";
        EXPECT_GT(opening_loudness(heard, opening), 2000) << name;
    }
    for (const char* name : {"提示音/提示音01.wav", "提示音/提示音02.wav", "logo.wav"}) {
        const QByteArray wav = bytes_of(QString::fromUtf8(name));
        // ASSERT leaves the test here, so bytes without a proper header are never read as samples.
        ASSERT_GT(wav_seconds(wav), 0) << name;
        std::vector<short> samples(opening);
        std::memcpy(samples.data(), wav.constData() + 44, opening * sizeof(short));
        EXPECT_GT(opening_loudness(samples, opening), 2000) << name;
    }
}

TEST(DataFolder, PicturesLoad) {
    for (const char* name : {"Broadcast.ico", "1.ico", "2.ico"}) {
        QImageReader icon(data + QLatin1Char('/') + name, "ico");
        ASSERT_GE(icon.imageCount(), 4) << name;
        QList<int> sizes;
        // The reader already stands on the first image, so it is read before the first jump.
        do
            sizes << icon.read().width();
        while (icon.jumpToNextImage());
        EXPECT_TRUE(sizes.contains(16) && sizes.contains(32) && sizes.contains(48)) << name;
    }
    for (const char* name : {"关于我们.jpg", "Broadcast_files/banner.png", "Broadcast_files/speaker.png"})
        EXPECT_FALSE(QImage(data + QLatin1Char('/') + QString::fromUtf8(name)).isNull()) << name;
}

TEST(DataFolder, LocalPagesFindTheirPictures) {
    for (const char* page : {"Broadcast.html", "Translate/Index.html"}) {
        const QString html = QString::fromUtf8(bytes_of(QString::fromUtf8(page)));
        // A page that can't be read has no pictures to look for, and the loop below would pass
        // without checking anything.
        ASSERT_FALSE(html.isEmpty()) << page;
        // Relative addresses count from the page's own folder, which for the second page is
        // Translate and not the data folder.
        const QString folder = QFileInfo(data + QLatin1Char('/') + page).absolutePath();
        auto it = QRegularExpression(QStringLiteral("src=\"([^\"]+)\"")).globalMatch(html);
        while (it.hasNext()) {
            const QString src = it.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + src))
                << page << ": " << src.toStdString();
        }
    }
}

TEST(DataFolder, IniFilesHoldTheDefaults) {
    const QString oem = data + QStringLiteral("/oem.ini");
    // The keys must exist and be empty: the fallback "missing" would show up if one were absent.
    // The -1 below does the same for numbers.
    for (const char* key : {"软件名", "公司名", "地址", "电话", "网址", "联系人"})
        EXPECT_EQ(profilestring(oem, "oem", QString::fromUtf8(key), "missing"), "") << key;
    const QString qelsys = data + QStringLiteral("/qelsys.ini");
    EXPECT_EQ(profileint(qelsys, "App", "Playding", -1), 1);
    EXPECT_EQ(profileint(qelsys, "App", "qzxx", -1), 1);
    EXPECT_EQ(profilestring(qelsys, "App", "Playdingzdylj", "missing"), "");
}

TEST(DataFolder, EveryPresetBackgroundMusicHasItsFile) {
    test_env env;
    transaction t;
    ASSERT_TRUE(env.connect(t));
    // The presets come from a freshly installed schema, so the test follows the program's own list
    // and not a copy of it.
    ASSERT_TRUE(schema::install(t, password_form::hash("pw", password_form::fastest())));
    sql_cursor c(t);
    ASSERT_TRUE(c.open("select bmpath from bc_t_bm where sysflag = 1 and bmid > 1"));
    QString path;
    int files = 0;
    while (c.fetch({path}) == 0) {
        ++files;
        // Strictly above 0, because a missing file reads as empty and gives exactly 0.
        EXPECT_GT(mp3_seconds(bytes_of(QStringLiteral("Music/") + path)), 0) << path.toStdString();
    }
    // A query that finds no rows would skip the loop and prove nothing, so a minimum count is
    // asked for.
    EXPECT_GE(files, 2);
}

}  // namespace
