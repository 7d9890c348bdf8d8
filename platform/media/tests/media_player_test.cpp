#include "platform/media/media_player.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/media/pcm_source.h"
#include "platform/media/wav_file.h"
#include "platform/testkit/test_env.h"

namespace {

constexpr int rate = 22050;
constexpr int error_event = -1;

std::vector<qint16> tone(double seconds) {
    std::vector<qint16> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(8000 * std::sin(double(i) * 0.06));
    return s;
}

// Every event of a player in arrival order; a media error shows as error_event.
struct recorder {
    std::vector<int> events;
    explicit recorder(media_player& p) {
        QObject::connect(&p, &media_player::playstatechange, [this](int s) { events.push_back(s); });
        QObject::connect(&p, &media_player::mediaerror, [this] { events.push_back(error_event); });
    }
    bool saw(int e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    bool wait_for(int e, int ms = 10000) {
        return QTest::qWaitFor([&] { return saw(e); }, ms);
    }
    // Plays on to the stop and answers what was reported on the way.
    std::vector<int> play_through(media_player& p) {
        events.clear();
        p.controls.play();
        wait_for(media_player::stopped);
        return events;
    }
};

// Raw audio that only ends when cancelled, the way a source waits for audio still being made.
class waiting_source : public pcm_source {
  public:
    int sample_rate() const override { return rate; }
    int channels() const override { return 1; }
    qint64 read(char*, qint64) override {
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return cancelled_; });
        return 0;
    }
    void cancel() override {
        std::lock_guard lock(m_);
        cancelled_ = true;
        cv_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool cancelled_ = false;
};

// A fixed block of raw audio.
class block_source : public pcm_source {
  public:
    explicit block_source(std::vector<qint16> samples) : samples_(std::move(samples)) {}
    int sample_rate() const override { return rate; }
    int channels() const override { return 1; }
    qint64 read(char* data, qint64 size) override {
        const qint64 left = qint64(samples_.size() * 2) - pos_;
        const qint64 n = qMin(left, size);
        memcpy(data, reinterpret_cast<const char*>(samples_.data()) + pos_, size_t(n));
        pos_ += n;
        return n;
    }
    void cancel() override {}

  private:
    std::vector<qint16> samples_;
    qint64 pos_ = 0;
};

class media_player_test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(media_player::audio_output(), QStringLiteral("null"));
        short_tone = write(QStringLiteral("short.wav"), 0.3);
        long_tone = write(QStringLiteral("long.wav"), 3.0);
    }

    QString write(const QString& name, double seconds) {
        const QString path = env.data_folder() + QLatin1Char('/') + name;
        const auto s = tone(seconds);
        EXPECT_TRUE(write_wav_file(path, s.data(), qint64(s.size()), rate));
        return path;
    }

    test_env env;
    QString short_tone;
    QString long_tone;
};

using events = std::vector<int>;

TEST_F(media_player_test, UrlLoadsNothingUntilPlayThenTransitionsPlaysEndsAndStops) {
    media_player p;
    recorder r(p);
    p.set_url(short_tone);
    EXPECT_EQ(p.playstate(), media_player::ready);
    p.controls.pause();
    EXPECT_EQ(p.playstate(), media_player::ready);
    p.controls.play();
    EXPECT_EQ(p.playstate(), media_player::transitioning);
    EXPECT_TRUE(r.events.empty()) << "events come after the call";
    ASSERT_TRUE(r.wait_for(media_player::stopped));
    EXPECT_EQ(r.events, (events{9, 3, 8, 1}));
    EXPECT_EQ(p.playstate(), media_player::stopped);
    EXPECT_EQ(p.url(), short_tone);
}

TEST_F(media_player_test, PauseResumeAndStopFollowTheStateTable) {
    media_player p;
    recorder r(p);
    p.set_url(long_tone);
    p.controls.play();
    ASSERT_TRUE(r.wait_for(media_player::playing));
    p.controls.pause();
    EXPECT_EQ(p.playstate(), media_player::paused);
    p.controls.play();
    EXPECT_EQ(p.playstate(), media_player::playing);
    p.controls.stop();
    EXPECT_EQ(p.playstate(), media_player::stopped);
    p.controls.stop();
    p.controls.pause();
    ASSERT_TRUE(r.wait_for(media_player::stopped));
    EXPECT_EQ(r.events, (events{9, 3, 2, 3, 1}));

    // The stopped file's end never follows: the next load reports only its own states.
    p.set_url(short_tone);
    EXPECT_EQ(r.play_through(p), (events{9, 3, 8, 1}));
}

TEST_F(media_player_test, PlayAfterTheEndPlaysTheUrlAgainFromTheStart) {
    media_player p;
    recorder r(p);
    p.set_url(short_tone);
    EXPECT_EQ(r.play_through(p), (events{9, 3, 8, 1}));
    r.events.clear();
    p.controls.play();
    ASSERT_TRUE(r.wait_for(media_player::playing));
    EXPECT_LT(p.controls.currentposition(), 0.25);
    ASSERT_TRUE(r.wait_for(media_player::stopped));
    EXPECT_EQ(r.events, (events{9, 3, 8, 1}));
}

TEST_F(media_player_test, PlayCountPlaysTheFileThatManyTimesInARow) {
    media_player p;
    recorder r(p);
    p.set_url(short_tone);
    p.settings.set_playcount(3);
    p.controls.play();
    ASSERT_TRUE(r.wait_for(media_player::playing));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(r.wait_for(media_player::mediaended));
    EXPECT_GE(clock.elapsed(), 800) << "three plays of 0.3 s";
    ASSERT_TRUE(r.wait_for(media_player::stopped));
    EXPECT_EQ(r.events, (events{9, 3, 8, 1}));
}

TEST_F(media_player_test, MediaThatCannotBePlayedRaisesAnErrorThenStops) {
    QFile junk(env.data_folder() + QStringLiteral("/junk.mp3"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    QByteArray bytes(4096, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 251);
    junk.write(bytes);
    junk.close();
    QFile empty(env.data_folder() + QStringLiteral("/empty.wav"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    for (const QString& path :
         {junk.fileName(), empty.fileName(), env.data_folder() + QStringLiteral("/missing.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        media_player p;
        recorder r(p);
        p.set_url(path);
        EXPECT_EQ(r.play_through(p), (events{9, error_event, 1}));
        EXPECT_EQ(p.playstate(), media_player::stopped);
    }
}

TEST_F(media_player_test, OnlyLocalFilesPlayNoPlaylistInsideAFileIsFollowedNoNetworkIsOpened) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            ++connections;
            s->abort();
        }
    });
    const QString web = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    const struct {
        const char* name;
        QString content;
    } files[] = {
        {"m3u.mp3", "#EXTM3U\n#EXTINF:10,song\n" + web + "/a.mp3\n"},
        {"bare.mp3", web + "/b.mp3\n"},
        {"pls.mp3", "[playlist]\nFile1=" + web + "/c.mp3\nNumberOfEntries=1\nVersion=2\n"},
        {"hls.mp3", "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n" + web +
                        "/seg.ts\n#EXT-X-ENDLIST\n"},
        {"local.mp3", "#EXTM3U\n" + short_tone + "\n"},
    };
    QStringList urls = {web + "/d.mp3",
                        QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort()),
                        "lavf://" + web + "/e.mp3",
                        "ffmpeg://" + web + "/f.mp3",
                        "av://lavfi:sine",
                        "memory://abc",
                        "-",
                        "file://" + env.data_folder() + "/m3u.mp3"};
    for (const auto& f : files) {
        const QString path = env.data_folder() + '/' + QString::fromUtf8(f.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.content.toUtf8());
        urls << path;
    }
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        media_player p;
        recorder r(p);
        p.set_url(url);
        EXPECT_EQ(r.play_through(p), (events{9, error_event, 1}));
        // A local file played after it lets any late fetch show itself.
        p.set_url(short_tone);
        EXPECT_EQ(r.play_through(p), (events{9, 3, 8, 1}));
        QCoreApplication::processEvents();
        EXPECT_EQ(connections, 0);
    }
    // A local file named by a file:// address is still a local file.
    media_player p;
    recorder r(p);
    p.set_url(QUrl::fromLocalFile(short_tone).toString());
    EXPECT_EQ(r.play_through(p), (events{9, 3, 8, 1}));
}

TEST_F(media_player_test, AnEarlierFilesEndArrivingAfterANewStartIsNeverReported) {
    media_player p;
    recorder r(p);
    p.set_url(short_tone);
    p.controls.play();
    ASSERT_TRUE(r.wait_for(media_player::playing));
    // Keep the UI thread busy until mpv has finished the first file, so that its end is still queued
    // when the second starts.
    QElapsedTimer clock;
    clock.start();
    bool moved = false;
    while (clock.elapsed() < 5000) {
        if (p.controls.currentposition() > 0)
            moved = true;
        else if (moved)
            break;
    }
    ASSERT_TRUE(moved);
    ASSERT_EQ(p.controls.currentposition(), 0.0);
    p.set_url(long_tone);
    p.controls.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.controls.currentposition() > 0.4; }, 10000));
    EXPECT_EQ(r.events, (events{9, 3, 9, 3}));
    EXPECT_EQ(p.playstate(), media_player::playing);
}

TEST_F(media_player_test, PositionSetBeforePlayIsWherePlayStarts) {
    media_player p;
    recorder r(p);
    p.set_url(long_tone);
    p.controls.set_currentposition(2.0);
    EXPECT_EQ(p.controls.currentposition(), 2.0);
    p.controls.play();
    ASSERT_TRUE(r.wait_for(media_player::playing));
    EXPECT_GE(p.controls.currentposition(), 2.0);
    ASSERT_TRUE(r.wait_for(media_player::stopped, 5000)) << "one second left to play";
}

TEST_F(media_player_test, SettingsKeepToTheirRanges) {
    media_player p;
    EXPECT_EQ(p.playstate(), media_player::stopped);
    struct {
        int set, volume;
    } volumes[] = {{150, 100}, {-5, 0}, {37, 37}};
    for (const auto& v : volumes) {
        p.settings.set_volume(v.set);
        EXPECT_EQ(p.settings.volume(), v.volume);
    }
    p.settings.set_playcount(0);
    EXPECT_EQ(p.settings.playcount(), 1);
    p.set_url(short_tone);
    p.set_url(QString());
    EXPECT_EQ(p.playstate(), media_player::stopped);
    p.controls.play();
    EXPECT_EQ(p.playstate(), media_player::stopped) << "nothing to play";
}

TEST(media_player_volume, IsLinearInAmplitude) {
    // mpv plays its volume m at amplitude (m/100)^3.
    const auto gain_db = [](int volume) {
        return 60.0 * std::log10(media_player::mpv_volume(volume) / 100.0);
    };
    const struct {
        int volume;
        double db;
    } cases[] = {{100, 0.0}, {80, -1.94}, {50, -6.02}, {40, -7.96}, {30, -10.46}, {10, -20.0}, {1, -40.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(gain_db(c.volume), c.db, 0.01) << c.volume;
    EXPECT_EQ(media_player::mpv_volume(0), 0.0);
    EXPECT_EQ(media_player::mpv_volume(150), 100.0);
}

TEST_F(media_player_test, PcmSourcePlaysToItsEndAndAWaitingOneStopsAtOnce) {
    media_player p;
    recorder r(p);
    p.set_source(std::make_shared<block_source>(tone(0.3)));
    EXPECT_EQ(r.play_through(p), (events{9, 3, 8, 1}));

    r.events.clear();
    p.set_source(std::make_shared<waiting_source>());
    p.controls.play();
    p.controls.stop();
    ASSERT_TRUE(r.wait_for(media_player::stopped));
    p.set_url(short_tone);
    p.controls.play();
    ASSERT_TRUE(r.wait_for(media_player::mediaended)) << "the player goes on after a cancelled source";
}

}  // namespace

TEST(system_audio_output, pipewire_is_tried_last_only_when_its_client_configuration_is_missing) {
    QTemporaryDir with, without;
    QFile conf(with.filePath(QStringLiteral("client.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.close();
    const struct {
        QStringList folders;
        const char* output;
    } cases[] = {
        {{without.path()}, "pulse,alsa,"},
        {{QString(), without.path(), with.path()}, ""},
        {{with.path()}, ""},
        {{}, "pulse,alsa,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media_player::system_audio_output(c.folders), QString::fromLatin1(c.output))
            << c.folders.join(QLatin1Char(' ')).toStdString();
}
