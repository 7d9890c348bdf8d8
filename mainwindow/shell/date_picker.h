#pragma once
// The pages' date picker: a date field with a calendar drop-down. A typed date counts once it is
// confirmed (Enter, or leaving the picker); one outside the range is refused with a message and the
// picker keeps the date it held.
#include "platform/runtime/date_field.h"

class date_picker : public date_field {
    Q_OBJECT
  public:
    explicit date_picker(QWidget* parent = nullptr);

  signals:
    // A date the picker took: confirmed typing, a step, a calendar pick or the program's.
    void date_taken(const QDate& date);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void take(const QDate& date);
    QDate taken_;
};
