/*
 * Exercises the synthesiser with the real espeak-ng and its voices, checking where words are
 * reported in the text and where sound starts in the stream. Nothing reads the streams, so each
 * text that is spoken to its end must fit in the audio a stream holds ahead, or wait_finished()
 * would not return.
 */
#include "platform/speech/speech_synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Starting at index 0 and going up to the last sample, this collects the boundaries of the whole
// stream.
std::vector<int> offsets(const speech_stream& s) {
    size_t next = 0;
    std::vector<int> out;
    for (const auto& b : s.boundaries_until(s.samples(), next))
        out.push_back(b.offset);
    return out;
}

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// The first sample that is not silent.
qint64 first_sound(const speech_stream& s) {
    // Nothing has been read, so the buffer still starts at sample 0 and an index in it is a
    // position in the stream. A stream with no sound gives its length.
    const auto pcm = s.pcm();
    const auto it = std::find_if(pcm.begin(), pcm.end(), [](qint16 v) { return v != 0; });
    return it - pcm.begin();
}

class speech_synthesizer_test : public ::testing::Test {
  protected:
    std::shared_ptr<speech_stream> speak(const QString& text, const QByteArray& voice = "en-us+f3") {
        auto s = std::make_shared<speech_stream>(synth.sample_rate());
        synth.synthesize(s, text, {voice, 175, 100});
        s->wait_finished();
        return s;
    }

    // An empty folder selects espeak's own data.
    speech_synthesizer synth{QString()};
};

TEST_F(speech_synthesizer_test, MarkupOtherThanTheSilenceElementIsSpokenAsText) {
    ASSERT_TRUE(synth.ok());
    // "<b>" does not hide its letter and "&" is read: neither starts markup.
    const auto plain = speak(QStringLiteral("Hello <b>world</b> & friends"));
    EXPECT_TRUE(plain->ok());
    const auto words = offsets(*plain);
    // Counted in the text: "Hello " takes 0 to 5, "<" is 6 and "b" is 7.
    EXPECT_TRUE(contains(words, 7)) << "the b inside <b>";
    EXPECT_TRUE(contains(words, 19)) << "&";
    EXPECT_TRUE(contains(words, 21)) << "friends";

    // An element written any other way than exactly is text too: no second of silence.
    const auto inexact = speak(QStringLiteral("<silence msec='1000'/>Go"));
    // Single quotes do not match the element. Had they matched, the first sound would come only
    // after a full second.
    EXPECT_LT(first_sound(*inexact), synth.sample_rate() / 2);
    EXPECT_TRUE(contains(offsets(*inexact), 1)) << "the word silence";
}

TEST_F(speech_synthesizer_test, SilenceElementInsertsSilenceAndOffsetsCountInTheTextAsGiven) {
    const auto s = speak(QStringLiteral("<silence msec=\"1000\"/>你好。"), "cmn+f3");
    ASSERT_TRUE(s->ok());
    // 1000 ms of silence are exactly sample_rate() samples, so no sound may come earlier.
    EXPECT_GE(first_sound(*s), synth.sample_rate());
    size_t next = 0;
    const auto words = s->boundaries_until(s->samples(), next);
    ASSERT_EQ(words.size(), 2u);
    // The element is 22 units long, so the first character after it stands at 22 although nothing
    // of the element is spoken.
    EXPECT_EQ(words[0].offset, 22);
    EXPECT_EQ(words[0].length, 1);
    EXPECT_GE(words[0].sample, synth.sample_rate());
    EXPECT_EQ(words[1].offset, 23);
    EXPECT_GT(words[1].sample, words[0].sample);
}

TEST_F(speech_synthesizer_test, OffsetsAreInUtf16UnitsAndLevelsFollowTheSound) {
    const QString wide = QString::fromUtf8("\xF0\xA0\x80\x80");  // one character, two units
    const auto s = speak(wide + QStringLiteral(" hello"));
    ASSERT_TRUE(s->ok());
    // The wide character takes units 0 and 1 and the blank is 2. Counted in code points, the word
    // would wrongly start at 2.
    EXPECT_TRUE(contains(offsets(*s), 3));
    // A second past the end lies in a window that was never made.
    EXPECT_EQ(s->level_at(s->samples() + synth.sample_rate()), -1);
    int loudest = 0;
    // A twentieth of a second is the length of one level window, so the steps visit the levels in
    // turn.
    for (qint64 i = 0; i < s->samples(); i += synth.sample_rate() / 20)
        loudest = std::max(loudest, s->level_at(i));
    EXPECT_GT(loudest, 10);
    EXPECT_LE(loudest, 100);
}

TEST_F(speech_synthesizer_test, ACancelledStreamStopsEarly) {
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("今天天气很好，我们去公园散步吧。");
    auto s = std::make_shared<speech_stream>(synth.sample_rate());
    // Cancelled before it is queued: the worker skips the parts but still finishes the stream,
    // which is why the wait below returns.
    s->cancel();
    synth.synthesize(s, text, {"cmn+f3", 175, 100});
    s->wait_finished();
    EXPECT_FALSE(s->ok());
    EXPECT_LT(s->samples(), synth.sample_rate() * 5);
}

}  // namespace
