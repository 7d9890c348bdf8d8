/*
 * Turns the first SIGTERM or SIGHUP into a byte on a socket pair, which a notifier on the Qt event
 * loop reads to run the stored callback. A second signal starts a one-second alarm, whose handler
 * restores the default action and raises that signal again.
 */
#include "platform/runtime/termination.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

// [0] written by the handler, [1] read on the user-interface thread. Non-blocking: a handler never waits.
int signal_pipe[2] = {-1, -1};
volatile sig_atomic_t first_signal = 0;
volatile sig_atomic_t later_signal = 0;

// Only what is safe inside a signal handler, and errno as the interrupted code left it.
void on_signal(int signo) {
    const int saved = errno;
    if (first_signal == 0) {
        first_signal = signo;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(signal_pipe[0], &byte, 1);
    } else if (later_signal == 0) {
        // The orderly end is under way or stuck: it gets one more second.
        later_signal = signo;
        ::alarm(1);
    }
    errno = saved;
}

void on_alarm(int) {
    if (later_signal == 0)
        return;
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // Without the default action back in place, the raise would only run on_signal again and the
    // program would live on.
    sigaction(later_signal, &fallback, nullptr);
    ::raise(later_signal);
}

void take(int signo, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Both signals are held back while either handler runs, so neither can slip in between the
    // test and the setting of first_signal. The one raised in on_alarm is delivered when that
    // handler returns.
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    action.sa_flags = SA_RESTART;
    sigaction(signo, &action, nullptr);
}

}  // namespace

void catch_termination() {
    if (signal_pipe[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_pipe) != 0)
        return;
    // The socket pair exists by now, so a signal that arrives at once has a descriptor to write
    // to.
    take(SIGALRM, on_alarm);
    take(SIGTERM, on_signal);
    take(SIGHUP, on_signal);
}

bool termination_requested() {
    return first_signal != 0;
}

void on_termination(std::function<void()> quit) {
    catch_termination();
    static std::function<void()> call;
    call = std::move(quit);
    static QPointer<QSocketNotifier> notifier;
    // Without an application object there is no loop to attach to; the callback stays stored, and
    // a later call can still create the notifier.
    if (notifier || signal_pipe[1] < 0 || !QCoreApplication::instance())
        return;
    notifier = new QSocketNotifier(signal_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(signal_pipe[1], bytes, sizeof bytes) > 0) {
        }
        if (!notifier->isEnabled())
            return;
        notifier->setEnabled(false);
        if (call)
            call();
    });
}
