/*
 * Plays a generated wave file through the media output by way of sndplaysound, and checks waiting,
 * refusal, looping and stopping in one sequence.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "platform/media/wav_file.h"
#include "platform/testkit/test_env.h"
#include "services/media_sound_output.h"
#include "services/sound_output.h"

namespace {

TEST(MediaSoundOutput, PlaysAFileToItsEndAndReportsWhatCantBePlayed) {
    test_env env;
    media_sound_output out;
    sound_output::install(&out);
    const QString wav = env.data_folder() + "/logo.wav";
    std::vector<qint16> samples(1600, 1000);  // 0.1 s
    ASSERT_TRUE(write_wav_file(wav, samples.data(), samples.size(), 16000));
    const QString junk = env.data_folder() + "/junk.wav";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but has no wave header, so the false below comes from play() and not from
    // the file check.
    f.write(QByteArray(4096, '\x5a'));
    f.close();

    EXPECT_TRUE(sndplaysound(QStringLiteral("logo.wav"), snd_sync | snd_nodefault));
    EXPECT_FALSE(out.playing());
    EXPECT_FALSE(sndplaysound(QStringLiteral("junk.wav"), snd_sync | snd_nodefault));
    EXPECT_TRUE(sndplaysound(QStringLiteral("logo.wav"), snd_async | snd_loop));
    EXPECT_TRUE(out.playing());
    // The loop started above still plays, so snd_nostop refuses.
    EXPECT_FALSE(sndplaysound(QStringLiteral("logo.wav"), snd_async | snd_nostop));
    EXPECT_TRUE(sndplaysound(QString(), snd_async));
    EXPECT_FALSE(out.playing());
    EXPECT_EQ(waveoutgetnumdevs(), 1);
    // The output is a local object, and the installed pointer must not outlive it.
    sound_output::install(nullptr);
}

}  // namespace
