/*
 * Checks which sounds reach the output, and that the calls without a device behind them still
 * answer and record as promised. A fake_sound_output takes the place of the sound device just by
 * being constructed, and notes the plays and stops it is asked for. The sound tests put a small
 * file into the data folder of a test_env, call the service and then read the fake's notes. The
 * window tests need no sound and look at the object's public fields.
 */
#include "services/uo_external_func.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QWidget>

#include "platform/testkit/test_env.h"
#include "services/tests/fake_sound_output.h"

namespace {

void touch(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four bytes will do, as the tests look at the path and flags that arrive, not at the sound.
    f.write("RIFF");
}

}  // namespace

TEST(uo_external_func, the_start_up_sound_is_found_in_the_data_folder_and_plays_without_waiting) {
    test_env env;
    fake_sound_output out;
    touch(env.data_folder() + "/logo.wav");
    uo_external_func gefunc;
    EXPECT_TRUE(gefunc.sndplaysounda(QString("logo.wav"), snd_async));
    ASSERT_EQ(out.plays.size(), 1u);
    EXPECT_EQ(out.plays[0].file, env.data_folder() + "/logo.wav");
    EXPECT_FALSE(out.plays[0].wait);
    EXPECT_FALSE(out.plays[0].loop);
}

TEST(uo_external_func, sound_flags_decide_waiting_looping_and_interrupting) {
    test_env env;
    fake_sound_output out;
    touch(env.data_folder() + "/a.wav");
    uo_external_func gefunc;

    EXPECT_TRUE(gefunc.sndplaysounda(QString("a.wav"), snd_sync));
    EXPECT_TRUE(out.plays.back().wait);
    // A full path with a backslash must find the same file as the bare name.
    EXPECT_TRUE(gefunc.sndplaysounda(env.data_folder() + "\\a.wav", snd_async | snd_loop));
    EXPECT_TRUE(out.plays.back().loop);
    // A looping sound plays on: a call that may not interrupt it is refused.
    EXPECT_FALSE(gefunc.sndplaysounda(QString("a.wav"), snd_async | snd_nostop));
    // The two plays are the waiting one and the loop; the refused call added none.
    EXPECT_EQ(out.plays.size(), 2u);
    EXPECT_TRUE(gefunc.sndplaysounda(std::nullopt, 0));
    EXPECT_EQ(out.stops, 1);
    // Refused although the file exists and the loop has been stopped, so snd_memory alone is the
    // reason.
    EXPECT_FALSE(gefunc.sndplaysounda(QString("a.wav"), snd_async | snd_memory));
}

TEST(uo_external_func, a_missing_sound_file_or_device_plays_nothing_and_says_so) {
    test_env env;
    uo_external_func gefunc;
    EXPECT_FALSE(gefunc.sndplaysounda(QString("logo.wav"), snd_async));
    EXPECT_EQ(gefunc.waveoutgetnumdevs(), 0);
    fake_sound_output out;
    // With two devices present, the refusals below can only come from the missing file.
    out.devices = 2;
    EXPECT_EQ(gefunc.waveoutgetnumdevs(), 2);
    EXPECT_FALSE(gefunc.sndplaysounda(QString("logo.wav"), snd_async));
    EXPECT_FALSE(gefunc.sndplaysounda(QString("logo.wav"), snd_async | snd_nodefault));
    EXPECT_TRUE(out.plays.empty());
}

TEST(uo_external_func, media_control_strings_find_no_device) {
    uo_external_func gefunc;
    // Starts with a text so that the check below proves it was emptied.
    QString answer = QStringLiteral("old");
    EXPECT_EQ(gefunc.mcisendstringa(QStringLiteral("play a"), answer, 128, 0),
              uo_external_func::mcierr_device_not_installed);
    EXPECT_EQ(answer, QString());
    EXPECT_EQ(gefunc.mciexecute(QStringLiteral("play a")), 0);
}

TEST(uo_external_func, the_background_frame_records_its_window_and_nothing_else) {
    uo_external_func f;
    QWidget frame;
    QMdiArea mdi;
    QWidget other;
    EXPECT_EQ(f.of_setwindow(&frame, &mdi), 1);
    EXPECT_TRUE(f.ib_mdi);
    EXPECT_EQ(f.of_setwindow(&other), 1);
    EXPECT_FALSE(f.ib_mdi);
    EXPECT_EQ(f.iw_window, &other);
    // The overload without an MDI area clears the flag but leaves the area recorded earlier.
    EXPECT_EQ(f.i_mdi, &mdi);

    EXPECT_EQ(f.of_setbitmap(QString("back.bmp")), 1);
    EXPECT_EQ(f.of_setwallpaper(true), 1);
    EXPECT_EQ(f.of_setwallpaper(false), 1);
    EXPECT_EQ(f.of_setwallpaper(std::nullopt), -1);
    // The bitmap name is accepted with 1 but not kept.
    EXPECT_EQ(f.ls_bitmap, QString());
    EXPECT_EQ(f.iul_hbitmap, 0u);
    EXPECT_TRUE(f.ib_resize);
    EXPECT_FALSE(f.ib_center);
    EXPECT_EQ(f.ii_titlebarheight, 200);
}
