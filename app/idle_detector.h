#pragma once
// The application's idle event: raised once when no key or mouse input has reached the application for
// a given time, and again only after input and another such stretch. The time is measured on the runtime
// clock's monotonic reading: setting the time of day neither hastens nor delays it.
#include <QObject>
#include <QTimer>

class idle_detector : public QObject {
    Q_OBJECT
  public:
    explicit idle_detector(QObject* parent = nullptr);
    ~idle_detector() override;

    // Seconds without input before idle(); 0 switches the detector off. Counting starts now.
    void set_timeout(int seconds);
    int timeout() const { return timeout_; }
    // Compares the runtime clock with the last input; runs every second by itself.
    void check();

  signals:
    void idle();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    int timeout_ = 0;
    qint64 last_input_ms_ = 0;
    bool raised_ = false;
    QTimer poll_;
};
