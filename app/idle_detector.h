#pragma once
// The application's idle event: raised once when no key or mouse input has reached the application for
// a given time, measured on the runtime clock, and again only after input and another such stretch.
#include <QDateTime>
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
    QDateTime last_input_;
    bool raised_ = false;
    QTimer poll_;
};
