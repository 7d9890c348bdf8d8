#pragma once
// The small please-wait box: a message over a running bar, on top of every window, without buttons.
#include <QString>
#include <QWidget>

class QLabel;

class wait_box : public QWidget {
    Q_OBJECT
  public:
    explicit wait_box(const QString& message);
    QString message() const;
    void set_message(const QString& message);

    // The box on screen, if one is open.
    static wait_box* current();

  private:
    QLabel* label_;
};

// Shows the box with the message (or gives an open box the new message); the animation file is not
// played, the running bar stands for it. 1.
qint32 openbox(const QString& file, const QString& msg);
// Removes the box; 1 when one was open, 0 otherwise.
qint32 delbox();
