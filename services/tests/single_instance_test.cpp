// The single-instance protocol between two real copies.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "platform/testkit/test_env.h"
#include "services/pqx_n_api.h"

namespace {

QString helper() {
    return QStringLiteral(INSTANCE_HELPER);
}

// The next line the process prints, waiting at most 20 s for it.
QString next_line(QProcess& p) {
    while (!p.canReadLine())
        if (!p.waitForReadyRead(20000))
            return QString();
    return QString::fromUtf8(p.readLine()).trimmed();
}

struct copy {
    QProcess process;
    explicit copy(const QStringList& args) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(helper(), args);
    }
    ~copy() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

// Runs a second copy to its end and answers what it decided.
QString second_copy(int wait_ms) {
    copy second({QStringLiteral("second"), QString::number(wait_ms)});
    if (next_line(second.process) != QLatin1String("checking"))
        return QString();
    const QString answer = next_line(second.process);
    second.process.waitForFinished(20000);
    return answer;
}

}  // namespace

TEST(single_instance, a_second_copy_brings_the_first_ones_window_to_the_front_and_ends) {
    test_env env;
    copy first({QStringLiteral("first"), QStringLiteral("mark")});
    ASSERT_EQ(next_line(first.process), "marked");
    ASSERT_EQ(next_line(first.process), "ready");
    EXPECT_EQ(second_copy(0), "ends");
    EXPECT_EQ(next_line(first.process), "activated shown");
}

TEST(single_instance, a_second_copy_waits_for_a_first_copy_that_is_still_starting) {
    test_env env;
    copy first({QStringLiteral("first")});
    ASSERT_EQ(next_line(first.process), "ready");
    copy second({QStringLiteral("second"), QStringLiteral("60000")});
    ASSERT_EQ(next_line(second.process), "checking");
    // The first copy marks its window only now, while the second one is already asking.
    first.process.write("mark\n");
    ASSERT_EQ(next_line(first.process), "marked");
    EXPECT_EQ(next_line(first.process), "activated shown");
    EXPECT_EQ(next_line(second.process), "ends");
}

TEST(single_instance, a_second_copy_ends_even_when_the_first_never_marks_its_window) {
    test_env env;
    copy first({QStringLiteral("first")});
    ASSERT_EQ(next_line(first.process), "ready");
    EXPECT_EQ(second_copy(200), "ends");
}

TEST(single_instance, a_copy_runs_when_no_other_copy_runs_or_the_last_one_died) {
    test_env env;
    EXPECT_EQ(second_copy(0), "runs");
    {
        copy first({QStringLiteral("first"), QStringLiteral("mark")});
        ASSERT_EQ(next_line(first.process), "marked");
        ASSERT_EQ(next_line(first.process), "ready");
        ::kill(static_cast<pid_t>(first.process.processId()), SIGKILL);
        ASSERT_TRUE(first.process.waitForFinished(20000));
    }
    // The dead copy left its lock file and its socket behind; neither holds anything.
    EXPECT_EQ(second_copy(0), "runs");
    copy again({QStringLiteral("first"), QStringLiteral("mark")});
    EXPECT_EQ(next_line(again.process), "marked");
}

TEST(single_instance, copies_of_other_users_runtime_folders_do_not_meet) {
    test_env env;
    copy first({QStringLiteral("first"), QStringLiteral("mark")});
    ASSERT_EQ(next_line(first.process), "marked");
    test_env other;
    EXPECT_EQ(second_copy(0), "runs");
}

TEST(single_instance, the_program_path_is_taken_whole_however_long) {
    test_env env;
    QString folder = env.root();
    while (folder.size() < 300)
        folder += QStringLiteral("/a_rather_long_folder_name");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/instance_helper");
    ASSERT_TRUE(QFile::copy(helper(), program));
    QProcess p;
    p.start(program, {QStringLiteral("path")});
    EXPECT_EQ(next_line(p), program);
    EXPECT_EQ(next_line(p), folder);
    p.waitForFinished(20000);
}
