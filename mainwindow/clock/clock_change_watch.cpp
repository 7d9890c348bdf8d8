#include "mainwindow/clock/clock_change_watch.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <climits>
#include <cstdint>

clock_change_watch::clock_change_watch(QObject* parent) : QObject(parent) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        return;
    if (!arm()) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &clock_change_watch::readable);
}

clock_change_watch::~clock_change_watch() {
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

bool clock_change_watch::arm() {
    // An expiry that never comes: only the cancellation on a clock jump wakes the descriptor.
    itimerspec spec{};
    spec.it_value.tv_sec = sizeof(time_t) > 4 ? time_t(INT64_C(1) << 40) : time_t(INT_MAX);
    return timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

void clock_change_watch::readable() {
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    const bool jumped = n < 0 && errno == ECANCELED;
    // A cancelled timer stays cancelled until it is set again.
    arm();
    if (jumped)
        emit changed();
}
