#pragma once
// A timer that triggers a named event on another object every interval. The owner binds it with
// of_setobject, then calls Start; it stops it with Stop before the target goes away.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class pqx_n_timing : public QObject {
    Q_OBJECT
  public:
    explicit pqx_n_timing(QObject* parent = nullptr);

    // The target whose event each tick triggers, and the event's name. Not owned.
    QPointer<QObject> ipo_object;
    QString is_timer;

    // Ticks every `seconds` from now on; 1, or -1 for an interval that isn't positive.
    int Start(double seconds);
    int Stop();
    bool Running() const { return running_; }
    double Interval() const { return interval_ms_ / 1000.0; }

    // Aligned, the ticks come just after each whole multiple of the interval on the runtime clock (for
    // 2 seconds: the even seconds) instead of at the phase Start happened to have, re-armed from the
    // clock at every tick: a poll meets a minute as it begins. Takes effect at the next Start.
    void set_aligned(bool aligned) { aligned_ = aligned; }
    bool aligned() const { return aligned_; }

    void of_setobject(QObject* apo_object, const QString& as_timer);

    // The tick: triggers is_timer on ipo_object and waits for it to end. A tick that comes while the
    // event is still running (a modal window inside it keeps the timers going) is skipped.
    Q_INVOKABLE void timer();

  private:
    void expired();
    void arm();

    QTimer timer_;
    int interval_ms_ = 0;
    bool running_ = false;
    bool aligned_ = false;
    bool in_tick_ = false;
};
