/*
 * Drives the speech functions against a null audio output and checks what reaches the window and
 * what lands in exported files. The fixture opens the library on a speech_window, whose invokable
 * events record notes in the order they arrive. Delivery runs through the Qt event loop, so the
 * stream tests queue work, wait with started or ended, and then compare notes. Exports take
 * another path: tts_outwavfile returns when done and exported_samples reads the file back.
 * TearDown closes the library, so stream numbers begin at 1 again in the next test.
 */
#include "platform/speech/tts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/speech/speech_stream.h"
#include "platform/speech/voice_registry.h"
#include "platform/testkit/test_env.h"

namespace {

// These only tell notes apart inside the test: events arrive by name, and the methods below attach
// the number.
enum : quint32 { start = 1025, end = 1026, boundary = 1027, level = 1028 };

struct note {
    quint32 msg;
    quint32 wparam;
    qint32 lparam;
    bool operator==(const note&) const = default;
};

void PrintTo(const note& n, std::ostream* os) {
    *os << "{" << n.msg << "," << n.wparam << "," << n.lparam << "}";
}

}  // namespace

// The speech library's window as the main window declares it.
class speech_window : public QObject {
    Q_OBJECT
  public:
    std::vector<note> notes;
    // Run after a note is recorded, inside the library's delivery.
    std::function<void(const note&)> on_note;

    // The other events depend on this one. The library holds its notes back until
    // tts_processmessage is called, so a window that ignored it would record nothing.
    Q_INVOKABLE int ue_tts_event_processmessage(uint, int) {
        tts_processmessage();
        return 0;
    }
    Q_INVOKABLE int ue_tts_event_streamstart(uint wparam, int lparam) { return add(start, wparam, lparam); }
    Q_INVOKABLE int ue_tts_event_streamend(uint wparam, int lparam) { return add(end, wparam, lparam); }
    Q_INVOKABLE int ue_tts_event_boundary(uint wparam, int lparam) { return add(boundary, wparam, lparam); }
    Q_INVOKABLE int ue_tts_event_audiolevel(uint wparam, int lparam) { return add(level, wparam, lparam); }

    // Starts and ends only.
    std::vector<note> streams() const {
        std::vector<note> out;
        std::copy_if(notes.begin(), notes.end(), std::back_inserter(out),
                     [](const note& n) { return n.msg == start || n.msg == end; });
        return out;
    }
    // The boundaries between the start and the end of stream `number`.
    std::vector<note> boundaries(quint32 number) const {
        std::vector<note> out;
        // One flag is enough because streams do not overlap: a start sets it only for the wanted
        // number, and any end clears it, so boundaries of other streams are left out.
        bool inside = false;
        for (const note& n : notes) {
            if (n.msg == start)
                inside = n.wparam == number;
            if (n.msg == end)
                inside = false;
            if (inside && n.msg == boundary)
                out.push_back(n);
        }
        return out;
    }
    bool ended(quint32 number, int ms = 20000) {
        // qWaitFor runs the event loop while it waits, which playback and posted events need; a
        // plain sleep would see no progress. It gives false once ms has passed.
        return QTest::qWaitFor(
            [&] {
                return std::count(notes.begin(), notes.end(), note{end, number, 0}) > 0;
            },
            ms);
    }
    bool started(quint32 number, int ms = 20000) {
        return QTest::qWaitFor(
            [&] {
                return std::count(notes.begin(), notes.end(), note{start, number, 0}) > 0;
            },
            ms);
    }

  private:
    int add(quint32 msg, uint wparam, int lparam) {
        notes.push_back({msg, wparam, lparam});
        // The handler gets a reference into notes, so it must read the note before anything adds
        // another: growth of the vector may move it.
        if (on_note)
            on_note(notes.back());
        return 0;
    }
};

namespace {

class tts_test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(media_player::audio_output(), QStringLiteral("null"));
        // The registry has to be in place before tts_open, because the engine looks up the voice
        // of engine 1 as it is built.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(TOLVANE_SOURCE_DIR "/data/voices.ini"), voice_registry::file()));
        ASSERT_TRUE(tts_open(&window));
        // 22050 / 5 is 4410 samples, a tone of 0.2 s: long enough to play as a stream, short
        // enough to keep the tests quick.
        std::vector<qint16> s(22050 / 5);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = qint16(6000 * std::sin(double(i) * 0.07));
        wav = env.data_folder() + QStringLiteral("/prelude.wav");
        ASSERT_TRUE(write_wav_file(wav, s.data(), qint64(s.size()), 22050));
        // Exists but has no WAV header, so it is handed to the player and fails there, unlike a
        // missing file, which the engine skips without the player.
        junk = env.data_folder() + QStringLiteral("/junk.wav");
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, '\x5a'));
    }
    // Runs while window is still alive, since the fixture's members are destroyed only after it.
    void TearDown() override { tts_close(); }

    test_env env;
    speech_window window;
    QString wav;
    QString junk;
};

std::vector<note> starts_and_ends(std::initializer_list<quint32> numbers) {
    std::vector<note> out;
    for (quint32 n : numbers) {
        out.push_back({start, n, 0});
        out.push_back({end, n, 0});
    }
    return out;
}

TEST_F(tts_test, StreamsPlayInTheOrderQueuedEachWithOneStartAndOneEnd) {
    EXPECT_TRUE(tts_play(QStringLiteral("你好。")));
    EXPECT_TRUE(tts_playwavfile(wav));
    // Changes the voice while stream 1 is still queued or playing; it takes effect for the text of
    // stream 3, as the voice is read when a text is queued.
    EXPECT_TRUE(tts_setlanguage(3));
    EXPECT_TRUE(tts_play(QStringLiteral("Good day")));
    EXPECT_TRUE(tts_playwavfile(junk));
    EXPECT_TRUE(tts_playwavfile(env.data_folder() + QStringLiteral("/missing.wav")));
    EXPECT_TRUE(window.notes.empty()) << "nothing is reported inside the calls";
    // Streams 4 and 5 cannot be played, yet waiting for the end of 5 works because they still
    // report a start and an end in their turn.
    ASSERT_TRUE(window.ended(5));
    EXPECT_EQ(window.streams(), starts_and_ends({1, 2, 3, 4, 5}));
    EXPECT_EQ(window.boundaries(1), (std::vector<note>{{boundary, 0, 1}, {boundary, 1, 1}}));
    // The space at offset 4 belongs to no word, so "day" begins at 5 with length 3.
    EXPECT_EQ(window.boundaries(3), (std::vector<note>{{boundary, 0, 4}, {boundary, 5, 3}}));
    const bool levels = std::any_of(window.notes.begin(), window.notes.end(), [](const note& n) {
        return n.msg == level && n.wparam > 0 && n.wparam <= 100;
    });
    EXPECT_TRUE(levels);
}

TEST_F(tts_test, StopEndsTheCurrentStreamAndEveryQueuedOneWithOneStartAndOneEndEach) {
    QString text;
    // 20 sentences of 16 characters make 320, far more than can sound before the stop below.
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("今天天气很好，我们去公园散步吧。");
    tts_play(text);
    tts_playwavfile(wav);
    tts_play(QStringLiteral("再见。"));
    ASSERT_TRUE(window.started(1));
    EXPECT_TRUE(tts_stop());
    ASSERT_TRUE(window.ended(3));
    // Only stream 1 had started, so the stop adds its end and then a start and an end for 2 and
    // for 3.
    EXPECT_EQ(window.streams(), starts_and_ends({1, 2, 3}));

    // Stopped before it sounded: still one start and one end; and nothing late of the stopped ones.
    window.notes.clear();
    tts_play(text);
    tts_stop();
    tts_play(QStringLiteral("好。"));
    ASSERT_TRUE(window.ended(5));
    // Numbers run on after a stop, only a new tts_open starts them over: the stopped text is 4 and
    // the one after it 5.
    EXPECT_EQ(window.streams(), starts_and_ends({4, 5}));
    EXPECT_TRUE(window.boundaries(4).empty());
}

TEST_F(tts_test, ClosedAndOpenedAgainByItsOwnHandlerTheLibrarySpeaksOn) {
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("今天天气很好，我们去公园散步吧。");
    bool reopened = false;
    window.on_note = [&](const note& n) {
        // The new library's own start arrives here too; without the flag it would be closed and
        // reopened again and again.
        if (reopened || n.msg != start)
            return;
        reopened = true;
        // Closes the engine whose process_messages is on the call stack right now, so the engine
        // must live until this handler has returned.
        EXPECT_TRUE(tts_close());
        EXPECT_TRUE(tts_open(&window));
        EXPECT_TRUE(tts_play(QStringLiteral("好。")));
    };
    tts_play(text);
    ASSERT_TRUE(window.started(1));
    // Drops the old library's start of stream 1. The new library also numbers from 1, so the end
    // awaited next can only be its own.
    window.notes.clear();
    ASSERT_TRUE(window.ended(1)) << "the new library's first stream";
    EXPECT_EQ(window.streams(), starts_and_ends({1}));
}

TEST_F(tts_test, BoundariesCountTheSilenceElementAsTheTwentyTwoCharactersItIs) {
    tts_play(QStringLiteral("<silence msec=\"1000\"/>你好"));
    ASSERT_TRUE(window.ended(1));
    // No boundary is reported for the element itself; its 22 characters only shift the words, so
    // the first one is at 22 and the second at 23.
    EXPECT_EQ(window.boundaries(1), (std::vector<note>{{boundary, 22, 1}, {boundary, 23, 1}}));
}

// The samples of an exported file, after checking its header: 16-bit mono PCM.
std::vector<qint16> exported_samples(const QString& path, quint32* rate = nullptr) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // 44 bytes is a WAV header with the data chunk straight after a 16-byte format chunk. The
    // fixed offsets below hold for that layout only.
    if (bytes.size() < 44)
        return {};
    // EXPECT rather than ASSERT, as GoogleTest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 20), 1) << "PCM";
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 22), 1) << "mono";
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 34), 16) << "16-bit";
    const quint32 data = qFromLittleEndian<quint32>(bytes.constData() + 40);
    EXPECT_EQ(data, quint32(bytes.size() - 44));
    if (rate)
        *rate = qFromLittleEndian<quint32>(bytes.constData() + 24);
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData() + 44);
    // Two bytes make a sample: a file of 1044 bytes gives 500. The bytes are taken as they lie,
    // which needs a little-endian machine.
    return std::vector<qint16>(samples, samples + (bytes.size() - 44) / 2);
}

int peak(const std::vector<qint16>& samples) {
    int p = 0;
    // Widened to int before abs, as 32768, the magnitude of the lowest sample, does not fit in 16
    // bits.
    for (qint16 s : samples)
        p = std::max(p, std::abs(int(s)));
    return p;
}

TEST_F(tts_test, WavExportHoldsTheSpeechAndFailsWhereNoFileCanBeWritten) {
    const QString path = env.data_folder() + QStringLiteral("/export");
    ASSERT_TRUE(tts_outwavfile(path, QStringLiteral("<silence msec=\"500\"/>通知。")));
    quint32 rate = 0;
    const auto samples = exported_samples(path, &rate);
    // Guards the iterator sums below. It also stops the test when the file could not be read,
    // since samples and rate are then both 0 and 0 > 0 fails.
    ASSERT_GT(samples.size(), rate / 2);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + rate / 2, [](qint16 s) { return s == 0; }))
        << "half a second of silence";
    EXPECT_TRUE(std::any_of(samples.begin() + rate / 2, samples.end(), [](qint16 s) { return s != 0; }))
        << "then speech";
    EXPECT_TRUE(window.notes.empty()) << "an export is no stream";

    EXPECT_FALSE(
        tts_outwavfile(env.data_folder() + QStringLiteral("/no/such/folder.wav"), QStringLiteral("通知")));
}

TEST_F(tts_test, AnExportLongerThanTheSpeechHeldAheadIsWrittenWhole) {
    const QString path = env.data_folder() + QStringLiteral("/long.wav");
    // Twice what a stream holds ahead, so the export succeeds only if it is read while it is being
    // made. The element takes at most five digits, so ahead_seconds has to stay below 50: 50 would
    // give 100000, which is read as text.
    const int seconds = speech_stream::ahead_seconds * 2;
    ASSERT_TRUE(tts_outwavfile(path, QStringLiteral("<silence msec=\"%1\"/>通知。").arg(seconds * 1000)));
    quint32 rate = 0;
    const auto samples = exported_samples(path, &rate);
    ASSERT_GT(samples.size(), size_t(rate) * seconds);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + rate * seconds, [](qint16 s) { return s == 0; }));
    EXPECT_TRUE(std::any_of(samples.begin() + rate * seconds, samples.end(), [](qint16 s) { return s != 0; }));
}

TEST_F(tts_test, RateAndVolumeShapeWhatIsQueuedAfterThem) {
    const QString text = QStringLiteral("今天下午三点开会。");
    const QString path = env.data_folder() + QStringLiteral("/shape.wav");
    struct {
        int rate, volume;
        size_t samples = 0;
        int peak = 0;
    } cases[] = {{-10, 100}, {0, 100}, {10, 100}, {0, 50}, {0, 0}};
    // Exports the same text once per case and stores length and peak; the checks then compare them
    // with case 1, normal rate at full volume.
    for (auto& c : cases) {
        tts_setrate(c.rate);
        tts_setvolume(c.volume);
        ASSERT_TRUE(tts_outwavfile(path, text));
        const auto samples = exported_samples(path);
        c.samples = samples.size();
        c.peak = peak(samples);
    }
    // The factor 3 / 2 leaves room for pauses that do not scale. Rates -10, 0 and 10 ask for 80,
    // 175 and 450 words per minute, ratios of about 2.2 and 2.6.
    EXPECT_GT(cases[0].samples, cases[1].samples * 3 / 2) << "slowest";
    EXPECT_LT(cases[2].samples * 3 / 2, cases[1].samples) << "fastest";
    EXPECT_NEAR(double(cases[3].peak) / cases[1].peak, 0.5, 0.15) << "half volume";
    EXPECT_EQ(cases[4].peak, 0) << "volume 0 is silent";
}

TEST_F(tts_test, EachEngineHasAVoiceInTheRegistry) {
    // 0 and 9 are outside 1 to 5 and fall back to engine 1, so they succeed as well.
    for (unsigned engine : {1u, 2u, 3u, 4u, 5u, 0u, 9u})
        EXPECT_TRUE(tts_setlanguage(engine)) << engine;
    EXPECT_EQ(voice_registry::value(QStringLiteral("VEXLOSoft CHTFemale"), QStringLiteral("Language")),
              QStringLiteral("C04"));
    EXPECT_EQ(voice_registry::data_folder(QStringLiteral("VW Julie")),
              env.data_folder() + QStringLiteral("/voices/VW Julie/"));
    EXPECT_TRUE(voice_registry::value(QStringLiteral("VW Misaki"), QStringLiteral("VoiceData")).isEmpty());

    // Engine 2 was accepted a moment ago, so the refusal shows that the registry is read on each
    // lookup rather than remembered from earlier ones.
    ASSERT_TRUE(QFile::remove(voice_registry::file()));
    EXPECT_FALSE(tts_setlanguage(2)) << "no registry, no voice";
    EXPECT_TRUE(voice_registry::data_folder(QStringLiteral("VW Hui")).isEmpty());
}

}  // namespace

#include "tts_test.moc"
