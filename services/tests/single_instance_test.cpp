// The single-instance protocol between two real copies.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "platform/testkit/test_env.h"
#include "services/pqx_n_api.h"

namespace {

// INSTANCE_HELPER must expand to a string literal, because QStringLiteral takes nothing else.
QString helper() {
    return QStringLiteral(INSTANCE_HELPER);
}

// The next line the process prints, waiting at most 20 s for it.
QString next_line(QProcess& p) {
    // Output may arrive in pieces, so the loop goes on until a whole line is buffered, and the 20
    // s start anew with each piece. A timeout or the end of the process gives a null string, which
    // makes the caller's comparison fail instead of hanging the test.
    while (!p.canReadLine())
        if (!p.waitForReadyRead(20000))
            return QString();
    // readLine() keeps the line break, which has to go before the text is compared.
    return QString::fromUtf8(p.readLine()).trimmed();
}

// Ties a helper process to a scope. A failed ASSERT returns from the test at once, and the
// destructor then still ends the process. Declare a copy after its test_env: locals are destroyed
// in reverse order, so the process is stopped first.
struct copy {
    QProcess process;
    // The default environment is read at each call, so a copy gets the variables as they stand
    // when it is made, after any change by then.
    explicit copy(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        // Only standard output is read as answers; error output goes straight to the test's own.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setProcessEnvironment(env);
        process.start(helper(), args);
    }
    ~copy() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

// Runs a second copy to its end and answers what it decided, after the texts of the boxes it showed.
QString second_copy(int wait_ms, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    // The helper prints "checking" first and its decision later. Any other first line gives a null
    // answer, which no caller expects.
    copy second({QStringLiteral("second"), QString::number(wait_ms)}, env);
    if (next_line(second.process) != QLatin1String("checking"))
        return QString();
    // The lines are joined without a separator: "box X" followed by "ends" becomes "box Xends". An
    // answer that doesn't begin with "box " is complete after one line. The check of the process
    // state stops the loop when the helper dies after showing a box.
    QString answer;
    do
        answer += next_line(second.process);
    while (answer.startsWith(QLatin1String("box ")) && !answer.endsWith(QLatin1String("ends")) &&
           !answer.endsWith(QLatin1String("runs")) && second.process.state() != QProcess::NotRunning);
    second.process.waitForFinished(20000);
    return answer;
}

}  // namespace

TEST(single_instance, a_second_copy_brings_the_first_ones_window_to_the_front_and_ends) {
    test_env env;
    // The mark is reported before "ready". Once both lines are read, the window can be found, so a
    // second copy with a wait of 0 ms succeeds.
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
    // 60 s is longer than the 20 s next_line() waits, so the second copy can't pass by running out
    // of patience: its answer has to come from the mark made below.
    copy second({QStringLiteral("second"), QStringLiteral("60000")});
    ASSERT_EQ(next_line(second.process), "checking");
    // The first copy marks its window only now, while the second one is already asking.
    first.process.write("mark\n");
    // write() only buffers the command; the waiting inside next_line() also sends it.
    ASSERT_EQ(next_line(first.process), "marked");
    EXPECT_EQ(next_line(first.process), "activated shown");
    EXPECT_EQ(next_line(second.process), "ends");
}

TEST(single_instance, a_second_copy_that_cannot_reach_the_first_says_why_and_ends) {
    test_env env;
    copy first({QStringLiteral("first")});
    ASSERT_EQ(next_line(first.process), "ready");
    // The first copy never marks its window, so the 200 ms run out. The box text and "ends" are
    // two lines that second_copy() has joined.
    EXPECT_EQ(second_copy(200),
              "box 数据文件夹 " + env.data_folder() +
                  " 正由另一个运行中的程序使用，但它没有回应，无法显示它的窗口，程序退出！ends");
}

TEST(single_instance, copies_on_one_data_folder_meet_whatever_their_environment) {
    test_env env;
    const QString tmp = env.root() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QString other_runtime = env.root() + "/run-elsewhere";
    ASSERT_TRUE(QDir().mkpath(other_runtime));
    const struct {
        const char* name;
        std::function<void(QProcessEnvironment&)> change;
    } starts[] = {
        {"without a runtime folder (su, cron)",
         [&](QProcessEnvironment& e) {
             // Without XDG_RUNTIME_DIR the marks go below TMPDIR, so that is pointed into the
             // test's own root.
             e.remove("XDG_RUNTIME_DIR");
             e.insert("TMPDIR", tmp);
         }},
        {"with another runtime folder",
         [&](QProcessEnvironment& e) { e.insert("XDG_RUNTIME_DIR", other_runtime); }},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.name);
        copy first({QStringLiteral("first"), QStringLiteral("mark")});
        ASSERT_EQ(next_line(first.process), "marked");
        ASSERT_EQ(next_line(first.process), "ready");
        // Only the second copy gets the changed environment; the first one keeps the test's, so
        // the two really differ.
        QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
        s.change(run);
        EXPECT_EQ(second_copy(0, run), "ends");
        EXPECT_EQ(next_line(first.process), "activated shown");
        // The first copy must be gone before the next round starts another one on the same data
        // folder.
        first.process.waitForFinished(20000);
    }
}

TEST(single_instance, a_copy_runs_when_no_other_copy_runs_or_the_last_one_died) {
    test_env env;
    EXPECT_EQ(second_copy(0), "runs");
    {
        copy first({QStringLiteral("first"), QStringLiteral("mark")});
        ASSERT_EQ(next_line(first.process), "marked");
        ASSERT_EQ(next_line(first.process), "ready");
        ::kill(static_cast<pid_t>(first.process.processId()), SIGKILL);
        // SIGKILL can't be caught, so the copy does no cleanup of its own. Waiting here makes sure
        // the next copy meets a dead process and not a dying one.
        ASSERT_TRUE(first.process.waitForFinished(20000));
    }
    // The dead copy left its lock file and its socket behind; neither holds anything.
    EXPECT_EQ(second_copy(0), "runs");
    // A new first copy must also be able to mark its window over what the dead one left.
    copy again({QStringLiteral("first"), QStringLiteral("mark")});
    EXPECT_EQ(next_line(again.process), "marked");
}

TEST(single_instance, copies_of_other_data_folders_do_not_meet) {
    test_env env;
    copy first({QStringLiteral("first"), QStringLiteral("mark")});
    ASSERT_EQ(next_line(first.process), "marked");
    // This has to come after the first copy has started: that process keeps its old environment,
    // while second_copy() reads the current one.
    test_env other;
    EXPECT_EQ(second_copy(0), "runs");
}

TEST(single_instance, the_program_path_is_taken_whole_however_long) {
    test_env env;
    QString folder = env.root();
    // Adds 26 characters a round until the path has at least 300, while each single folder name
    // stays short enough for the file system.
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

TEST(single_instance, without_a_runtime_folder_the_marks_go_only_into_a_private_folder_of_the_user) {
    test_env env;
    const QString tmp = env.root() + "/tmp";
    const QString folder = tmp + QStringLiteral("/tolvane-%1").arg(getuid());
    QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
    run.remove("XDG_RUNTIME_DIR");
    run.insert("TMPDIR", tmp);
    ASSERT_TRUE(QDir().mkpath(tmp));
    // Runs a first copy that marks its window, and answers what it said about the mark.
    const auto mark_in = [&] {
        // The copy is killed when the lambda returns, so the next call doesn't meet it.
        copy first({QStringLiteral("first"), QStringLiteral("mark")}, run);
        const QString said = next_line(first.process);
        // ASSERT_EQ can't be used in a lambda that returns a value, because it returns without
        // one.
        EXPECT_EQ(next_line(first.process), "ready") << "the copy runs all the same";
        return said;
    };
    EXPECT_EQ(mark_in(), "marked");
    // In Qt's permission bits 0x0070 is the group and 0x0007 is everybody else; neither may have
    // any right.
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, QFileDevice::Permissions());

    const struct {
        const char* name;
        // Returns false when the state can't be set up here, and the loop then skips the case.
        std::function<bool()> make;
    } hostile[] = {
        {"open to all", [&] { return QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)); }},
        {"a link", [&] {
             // The real folder has to go first, as link() doesn't replace an existing name.
             return QDir(folder).removeRecursively() && QDir().mkpath(tmp + "/elsewhere") &&
                    QFile::link(tmp + "/elsewhere", folder);
         }},
        {"another user's", [&] {
             // Only the superuser can give a folder away.
             return geteuid() == 0 && QDir().mkpath(folder) && ::chown(QFile::encodeName(folder), 65534, 65534) == 0;
         }},
    };
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.name);
        // remove() takes away a link left by the round before and fails on a real folder, which
        // removeRecursively() then clears. So each case starts from a new, empty folder.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!h.make())
            continue;
        EXPECT_EQ(mark_in(), "unmarked");
        // exists() follows links, so for the link case this also looks into the folder it points
        // to.
        EXPECT_FALSE(QFile::exists(folder + "/Broadcast"));
    }
}

TEST(single_instance, a_copy_that_can_make_no_lock_says_why_and_ends) {
    test_env env;
    QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
    // A data folder that can't hold the lock: a file stands in its place.
    const QString data = env.root() + "/not-a-folder";
    ASSERT_TRUE(QDir().mkpath(data));
    // The temporary QFile closes at the end of the statement and leaves an empty file where the
    // folder would be.
    ASSERT_TRUE(QFile(data + "/Tolvane").open(QIODevice::WriteOnly));
    run.insert("XDG_DATA_HOME", data);
    EXPECT_EQ(second_copy(0, run),
              "box 不能在数据文件夹 " + data +
                  "/Tolvane 中建立程序运行标记，无法确认程序是否已在运行，程序退出！ends");
}
