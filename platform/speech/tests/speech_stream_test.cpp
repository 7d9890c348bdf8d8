/*
 * Runs a speech_stream with a second thread in the synthesiser's place and checks that the buffer
 * stays within its limit, loses nothing, and lets a blocked writer go on cancel.
 */
#include "platform/speech/speech_stream.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int rate = 8000;

TEST(speech_stream, HoldsOnlySoMuchAheadOfItsReaderHoweverLongTheSpeech) {
    speech_stream s(rate);
    // Four times the limit, 960000 samples, so the maker can finish only if the reader makes room.
    constexpr qint64 total = qint64(rate) * speech_stream::ahead_seconds * 4;
    // The synthesiser's side: numbered samples in blocks of 50 ms.
    std::thread maker([&] {
        std::vector<qint16> block(rate / 20);
        for (qint64 at = 0; at < total; at += qint64(block.size())) {
            // The values run from 0 to 31999 and start again, which fits 16 bits and makes a lost
            // or repeated sample show.
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = qint16((at + qint64(i)) % 32000);
            s.append(block.data(), qint64(block.size()));
        }
        s.finish(true);
    });
    qint64 read = 0;
    size_t most_held = 0;
    bool in_order = true;
    std::vector<qint16> got(rate / 2);
    for (;;) {
        const qint64 n = s.read(reinterpret_cast<char*>(got.data()), qint64(got.size()) * 2);
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n / 2; ++i)
            in_order = in_order && got[size_t(i)] == qint16((read + i) % 32000);
        read += n / 2;
        most_held = std::max(most_held, s.pcm().size());
        // Holds at any moment, though the maker keeps running: this thread is the only reader, so
        // `read` is the stream's own read position.
        EXPECT_LE(s.samples() - read, qint64(rate) * speech_stream::ahead_seconds);
    }
    maker.join();
    EXPECT_EQ(read, total);
    EXPECT_EQ(s.samples(), total);
    EXPECT_TRUE(in_order);
    // The extra second is for samples already read, which the stream keeps until a full second of
    // them has gathered.
    EXPECT_LE(most_held, size_t(rate) * (speech_stream::ahead_seconds + 1));
    EXPECT_TRUE(s.ok());
}

TEST(speech_stream, ACancelWakesASynthesiserWaitingForItsReader) {
    speech_stream s(rate);
    std::thread maker([&] {
        std::vector<qint16> block(rate, 1);
        while (!s.cancelled())
            s.append(block.data(), qint64(block.size()));
        s.finish(false);
    });
    // Nobody reads: the maker waits once the stream is full, until the cancel.
    while (s.samples() < qint64(rate) * speech_stream::ahead_seconds)
        std::this_thread::yield();
    s.cancel();
    maker.join();
    // Thirty blocks of 8000 fill the stream exactly. The next append() waits with no room, and the
    // cancel makes it return without adding anything.
    EXPECT_EQ(s.samples(), qint64(rate) * speech_stream::ahead_seconds);
    EXPECT_FALSE(s.ok());
}

}  // namespace
