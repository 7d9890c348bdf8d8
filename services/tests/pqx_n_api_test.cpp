/*
 * Checks the system-call wrapper on mutexes, paths, file moves, colours, sounds, the wait box and
 * the pointer. Tests that work with the lock, files, sound or the clock build a test_env before
 * the object under test. Some calls change state of the whole process, such as the working folder,
 * the library search names and the override cursor, so those tests set it back before they end.
 */
#include "services/pqx_n_api.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "platform/runtime/runtime_paths.h"
#include "platform/shell/kestrum_library.h"
#include "platform/shell/wait_box.h"
#include "platform/testkit/test_env.h"
#include "services/tests/fake_sound_output.h"

namespace {

}  // namespace

TEST(pqx_n_api, the_named_mutex_is_made_once_per_name) {
    test_env env;
    pqx_n_api api;
    // Without a name no mutex is made and the answer is 0, which differs from the -1 for a name
    // already taken.
    EXPECT_EQ(api.of_createmutex(QString()), 0);
    EXPECT_EQ(api.of_createmutex(std::nullopt), 0);
    const qint32 first = api.of_createmutex(QString("tolvane-test"));
    EXPECT_GT(first, 0);
    EXPECT_EQ(api.of_createmutex(QString("tolvane-test")), -1);
    EXPECT_GT(api.of_createmutex(QString("another")), 0);
    // Closing by the returned handle frees the name, so it can be taken again in the same process.
    api.of_closemutex(first);
    EXPECT_GT(api.of_createmutex(QString("tolvane-test")), 0);
}

TEST(pqx_n_api, the_program_check_finds_its_own_mutex_on_a_second_call) {
    test_env env;
    pqx_n_api api;
    // The first check takes the program's mutex and keeps it, so the second finds it taken. The
    // call without a name uses that same mutex and answers -1.
    EXPECT_FALSE(api.of_chkprogramrun());
    EXPECT_TRUE(api.of_chkprogramrun());
    EXPECT_EQ(api.of_createmutex(), -1);
}

TEST(pqx_n_api, no_mutex_counts_as_a_running_copy) {
    test_env env;
    // A data folder that can't hold the lock file.
    runtime_paths::set_data_folder(env.root() + "/missing");
    pqx_n_api api;
    EXPECT_EQ(api.of_createmutex(), 0);
    // A mutex that can't be made (0) is treated like one already held (-1), so both read as a
    // running copy.
    EXPECT_TRUE(api.of_chkprogramrun());
}

TEST(pqx_n_api, the_program_folder_has_no_trailing_separator) {
    pqx_n_api api;
    EXPECT_EQ(api.of_getprogrampath(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(api.of_getprogramdirectory(), QCoreApplication::applicationDirPath());
}

TEST(pqx_n_api, a_file_move_never_replaces_an_existing_file) {
    test_env env;
    const QString a = env.root() + "/a.mp3";
    const QString b = env.root() + "/b.wma";
    write_file(a, "song a");
    write_file(b, "song b");
    pqx_n_api api;
    // Both files exist, so the move is refused and a.mp3 stays in place for the next move.
    EXPECT_FALSE(api.of_movefile(a, b));
    // The backslash counts as a folder separator: the file arrives as c.wma inside the root
    // folder.
    EXPECT_TRUE(api.of_movefile(a, env.root() + "\\c.wma"));
    EXPECT_TRUE(QFile::exists(env.root() + "/c.wma"));
    EXPECT_FALSE(api.of_movefile(std::nullopt, b));
}

TEST(pqx_n_api, longtorgb_splits_a_stored_colour) {
    struct colour_case {
        qint32 colour;
        qint32 r, g, b;
    };
    // Red is the low byte, then green, then blue: 65536 * 12 + 256 * 34 + 56 gives red 56, green
    // 34, blue 12.
    const std::vector<colour_case> cases = {
        {0xFFFFFF, 255, 255, 255},
        {255, 255, 0, 0},
        {255 * 256, 0, 255, 0},
        {65536 * 12 + 256 * 34 + 56, 56, 34, 12},
        {0, 0, 0, 0},
    };
    pqx_n_api api;
    for (const auto& c : cases) {
        nlong r, g, b;
        api.of_longtorgb(c.colour, r, g, b);
        EXPECT_EQ(r, c.r) << c.colour;
        EXPECT_EQ(g, c.g) << c.colour;
        EXPECT_EQ(b, c.b) << c.colour;
    }
    // Starting from 1 shows that a null colour overwrites all three results with null.
    nlong r = 1, g = 1, b = 1;
    api.of_longtorgb(std::nullopt, r, g, b);
    EXPECT_EQ(r, std::nullopt);
    EXPECT_EQ(g, std::nullopt);
    EXPECT_EQ(b, std::nullopt);
}

TEST(pqx_n_api, playsound_needs_a_sound_device_and_not_the_file) {
    test_env env;
    pqx_n_api api;
    EXPECT_FALSE(api.of_playsound(QString("ding.wav"), 1));
    fake_sound_output out;
    out.devices = 0;
    EXPECT_FALSE(api.of_playsound(QString("ding.wav"), 1));
    out.devices = 1;
    EXPECT_TRUE(api.of_playsound(QString("ding.wav"), 1));
    // The answer was true though ding.wav doesn't exist yet: it tells of the device, while the
    // missing file kept play() from being reached.
    EXPECT_TRUE(out.plays.empty());
    write_file(env.data_folder() + "/ding.wav", "RIFF");
    EXPECT_TRUE(api.of_playsound(QString("ding.wav"), 1));
    ASSERT_EQ(out.plays.size(), 1u);
    EXPECT_EQ(out.plays[0].file, env.data_folder() + "/ding.wav");
}

TEST(pqx_n_api, actions_this_system_does_not_offer_answer_as_refused) {
    test_env env;
    message_box_recorder boxes;
    pqx_n_api api;
    api.of_exitwindows(2);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, "错误");
    EXPECT_EQ(boxes.last().text, "不支持的操作系统!");
    EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);

    EXPECT_FALSE(api.of_closeprogram(QString(" Untitled - Notepad ")));
    EXPECT_FALSE(api.of_setcomputername(QString("pc")));
    EXPECT_FALSE(api.of_setsystemtime(QDateTime(QDate(2024, 1, 1), QTime(8, 0))));
    EXPECT_EQ(api.of_getsystemdirectory(), "");
    EXPECT_EQ(api.of_getwindowsdirectory(), "");
    // These two return nothing to compare, so the test only runs them through.
    api.of_showtask(false);
    api.of_keybdevent(65);
}

TEST(pqx_n_api, kestrum_queries_without_the_library_answer_no_value) {
    kestrum_library::set_search_names({QStringLiteral("/nonexistent/libKestrum.so")});
    pqx_n_api api;
    EXPECT_EQ(api.of_getmac(0), std::nullopt);
    EXPECT_EQ(api.of_getip(), std::nullopt);
    EXPECT_EQ(api.of_ping(QString("127.0.0.1"), 100), std::nullopt);
    // The error names the function asked for last, here the one behind of_ping.
    EXPECT_TRUE(kestrum_library::last_error().contains("ZQ_Ping"));
    kestrum_library::set_search_names({});
}

TEST(pqx_n_api, names_folders_and_the_clock) {
    test_env env;
    fixed_clock clock(QDateTime(QDate(2024, 5, 6), QTime(7, 30, 15)));
    pqx_n_api api;
    EXPECT_FALSE(api.of_getcomputername().isEmpty());
    EXPECT_FALSE(api.of_getusername().isEmpty());
    EXPECT_EQ(api.of_getsystemtime(), QDateTime(QDate(2024, 5, 6), QTime(7, 30, 15)));

    const QString before = api.of_getcurrentdirectory();
    EXPECT_TRUE(api.of_setcurrentdirectory(env.root()));
    // The system reports the working folder with symbolic links resolved, so the root needs its
    // canonical form to compare equal.
    EXPECT_EQ(api.of_getcurrentdirectory(), QDir(env.root()).canonicalPath());
    EXPECT_FALSE(api.of_setcurrentdirectory(env.root() + "/missing"));
    EXPECT_TRUE(api.of_setcurrentdirectory(before));

    EXPECT_EQ(api.of_getdrivetype(env.root() + "/missing"), 1);
    const qint32 kind = api.of_getdrivetype(env.root());
    // The kind depends on the file system that holds the temporary folder, so three answers are
    // accepted.
    EXPECT_TRUE(kind == 3 || kind == 6 || kind == 2) << kind;
}

TEST(pqx_n_api, the_wait_box_shows_the_message_until_it_is_closed) {
    pqx_n_api api;
    api.of_openmessagebox(QString("正在搜索歌曲目录,请稍候..."));
    // This must be an ASSERT, since the next lines use the pointer.
    ASSERT_NE(wait_box::current(), nullptr);
    EXPECT_EQ(wait_box::current()->message(), "正在搜索歌曲目录,请稍候...");
    EXPECT_TRUE(wait_box::current()->isVisible());
    api.of_closemessagebox();
    EXPECT_EQ(wait_box::current(), nullptr);
}

TEST(pqx_n_api, the_pointer_hides_while_hidden_more_often_than_shown) {
    pqx_n_api api;
    api.of_showcursor(false);
    api.of_showcursor(false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    // Two hides take two shows: after the first the blank cursor is still set, after the second it
    // is gone, and a further show changes nothing.
    api.of_showcursor(true);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    api.of_showcursor(true);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    api.of_showcursor(true);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
