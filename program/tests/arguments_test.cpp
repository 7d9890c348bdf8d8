// The programs' command lines: help and mistakes change nothing and need no display.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <string_view>

#include "platform/testkit/test_env.h"

TEST(programs, answer_help_and_refuses_unknown_arguments_without_preparing_anything) {
    const struct {
        const char* program;
        QStringList args;
        int exit_code;
        const char* says;  // on stdout for help, on stderr for a refusal
    } cases[] = {
        {PREPARE_PROGRAM, {"--help"}, 0, "用法：tolvane-prepare"},
        {PREPARE_PROGRAM, {"-h"}, 0, "用法：tolvane-prepare"},
        {PREPARE_PROGRAM, {"--source", "/nowhere", "--help"}, 0, "用法：tolvane-prepare"},
        {PREPARE_PROGRAM, {"--bogus"}, 2, "不认识的参数 --bogus"},
        {PREPARE_PROGRAM, {"prepare"}, 2, "不认识的参数 prepare"},
        {PREPARE_PROGRAM, {"--source"}, 2, "--source 后缺少文件夹"},
        {MAIN_PROGRAM, {"--help"}, 0, "用法：Tolvane"},
        {MAIN_PROGRAM, {"--bogus"}, 2, "不认识的参数 --bogus"},
        {MAIN_PROGRAM, {"-platform", "offscreen", "-h"}, 0, "用法：Tolvane"},
        {MAIN_PROGRAM, {"--display", ":9", "extra"}, 2, "不认识的参数 extra"},
        {DATAGEN_PROGRAM, {"--help"}, 0, "usage: tolvane-datagen"},
        {DATAGEN_PROGRAM, {"--bogus"}, 2, "usage: tolvane-datagen"},
        {DATAGEN_PROGRAM, {}, 2, "usage: tolvane-datagen"},
    };
    // No display to connect to, with the window system left to its default or named.
    for (const char* platform : {"", "xcb"})
        for (const auto& c : cases) {
            // The data generator, a build tool, picks its own platform unless told one.
            if (*platform && c.program == std::string_view(DATAGEN_PROGRAM))
                continue;
            SCOPED_TRACE(c.args.join(' ').toStdString() + " QT_QPA_PLATFORM=" + platform);
            test_env env;
            const QString home = env.root() + "/home";
            ASSERT_TRUE(QDir().mkpath(home));
            QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
            run.insert("HOME", home);
            run.insert("XDG_DATA_HOME", home + "/.local/share");
            run.insert("XDG_CONFIG_HOME", home + "/.config");
            run.insert("ODBCINI", home + "/.odbc.ini");
            run.remove("DISPLAY");
            run.remove("WAYLAND_DISPLAY");
            run.remove("QT_QPA_PLATFORM");
            if (*platform)
                run.insert("QT_QPA_PLATFORM", platform);
            QProcess p;
            p.setProcessEnvironment(run);
            // Whatever a program would make of an argument taken for a folder lands here.
            p.setWorkingDirectory(home);
            p.start(QString::fromUtf8(c.program), c.args);
            ASSERT_TRUE(p.waitForFinished(20000));
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), c.exit_code);
            const QString out =
                QString::fromUtf8(c.exit_code == 0 ? p.readAllStandardOutput() : p.readAllStandardError());
            EXPECT_TRUE(out.contains(QString::fromUtf8(c.says))) << out.toStdString();
            EXPECT_TRUE(QDir(home).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }
}
