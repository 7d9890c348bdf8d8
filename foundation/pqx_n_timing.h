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
    bool Running() const { return timer_.isActive(); }
    double Interval() const { return timer_.interval() / 1000.0; }

    void of_setobject(QObject* apo_object, const QString& as_timer);

    // The tick: triggers is_timer on ipo_object and waits for it to end. A tick that comes while the
    // event is still running (a modal window inside it keeps the timers going) is skipped.
    Q_INVOKABLE void timer();

  private:
    QTimer timer_;
    bool in_tick_ = false;
};
