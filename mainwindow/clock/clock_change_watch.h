#pragma once
// Tells at once when the system clock is set (by the user, NTP stepping it, a resumed machine): a timer
// on the realtime clock that the kernel cancels when the clock jumps. Gradual NTP slewing is not a jump.
#include <QObject>

class QSocketNotifier;

class clock_change_watch : public QObject {
    Q_OBJECT
  public:
    explicit clock_change_watch(QObject* parent = nullptr);
    ~clock_change_watch() override;

    // False when the kernel offers no such timer; then no change is ever told.
    bool watching() const { return fd_ >= 0; }

  signals:
    // Tests emit it to stand for a change of the clock.
    void changed();

  private:
    bool arm();
    void readable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
