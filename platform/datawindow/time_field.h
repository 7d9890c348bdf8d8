#pragma once
// A one-line edit whose value is typed afresh: a click anywhere in it (the first or a later one) or
// gaining the focus selects it whole, so that the digits typed then fill it from its first place.
// Given a time-of-day format ("HH:mm" or "HH:mm:ss") it keeps the "hh:mm" shape, the digits passing
// over the colon, and a key the shape can't take (a letter) changes nothing. What is typed is what it
// holds; an incomplete or impossible time is shown as typed and reads as no time. Without a format it
// takes a number the same way.
#include <QLineEdit>
#include <QTime>
#include <optional>

class time_field : public QLineEdit {
    Q_OBJECT
  public:
    explicit time_field(QWidget* parent = nullptr);

    void set_format(const QString& format);
    QString format() const { return format_; }
    // The time the field holds, nothing while it is incomplete or impossible.
    std::optional<QTime> time() const;
    // Empty for none.
    void set_time(const std::optional<QTime>& t);

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    QString format_;
};
