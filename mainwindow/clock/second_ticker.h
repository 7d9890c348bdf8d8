#pragma once
// Ticks once a second, just after each second boundary of the runtime clock. It re-arms itself from the
// clock at every tick, so it never drifts from the clock and follows it when it is set.
#include <QDateTime>
#include <QObject>
#include <QTimer>

class second_ticker : public QObject {
    Q_OBJECT
  public:
    explicit second_ticker(QObject* parent = nullptr);

    // The first tick comes at the next boundary.
    void start();
    void stop();
    bool running() const { return running_; }

    // Milliseconds from `now` to just after the next second boundary.
    static int delay_to_next_second(const QDateTime& now);

  signals:
    void tick();

  private:
    void fire();

    QTimer timer_;
    bool running_ = false;
};
