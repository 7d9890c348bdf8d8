// The signal handling itself, each case in a process of its own: what it takes stays there.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <functional>

#include "platform/runtime/termination.h"

namespace {

// The status waitpid gives for a child process that runs `body` and exits with its result.
int status_of(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(termination, a_signal_leaves_errno_as_the_code_it_interrupted_had_it) {
    const int status = status_of([] {
        catch_termination();
        // The handler's write fails with its socket gone: errno must still be the interrupted code's.
        for (int fd = 3; fd < 1024; ++fd)
            ::close(fd);
        errno = EDOM;
        ::raise(SIGTERM);
        return errno == EDOM && termination_requested() ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(termination, a_later_signal_ends_a_program_whose_orderly_end_does_not_come_within_a_second) {
    QElapsedTimer took;
    took.start();
    const int status = status_of([] {
        catch_termination();
        ::raise(SIGTERM);
        if (!termination_requested())
            return 2;
        // Nothing here ever ends the program in order.
        ::raise(SIGHUP);
        for (int i = 0; i < 50; ++i)
            ::usleep(100 * 1000);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "it ran on to its own end";
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
    EXPECT_GE(took.elapsed(), 900) << "the orderly end had its second";
    EXPECT_LT(took.elapsed(), 3000);
}
