/*
 * Emits one signal for each stretch without input, by comparing the time of the last input with
 * the clock once a second. The event filter on the application object renews that time and clears
 * raised_, which check sets when it emits.
 */
#include "app/idle_detector.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/runtime/runtime_clock.h"

namespace {

bool is_input(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            return true;
        default:
            return false;
    }
}

}  // namespace

idle_detector::idle_detector(QObject* parent) : QObject(parent) {
    // The application object must exist by now; otherwise no filter is installed and input goes
    // unnoticed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    connect(&poll_, &QTimer::timeout, this, &idle_detector::check);
}

idle_detector::~idle_detector() = default;

void idle_detector::set_timeout(int seconds) {
    timeout_ = seconds > 0 ? seconds : 0;
    last_input_ms_ = runtime_clock::monotonic_ms();
    raised_ = false;
    if (timeout_ > 0)
        poll_.start(1000);
    else
        poll_.stop();
}

void idle_detector::check() {
    if (timeout_ == 0 || raised_)
        return;
    // With a time-out of 60, 59999 ms is too short and 60000 ms is enough. The product is taken in
    // 64 bits, as a large number of seconds would overflow an int.
    if (runtime_clock::monotonic_ms() - last_input_ms_ < qint64(timeout_) * 1000)
        return;
    // Set before the signal, so that a slot calling set_timeout can start a new count without
    // having it undone here.
    raised_ = true;
    emit idle();
}

bool idle_detector::eventFilter(QObject* watched, QEvent* e) {
    if (is_input(e->type())) {
        last_input_ms_ = runtime_clock::monotonic_ms();
        raised_ = false;
    }
    return QObject::eventFilter(watched, e);
}
