#pragma once
// The pages' date picker: dates from 1800-01-01 to 2999-12-31, shown "yyyy-MM-dd" with a calendar
// drop-down. A click selects the part of the date under it (year, month or day), so that what is typed
// replaces that part. A typed date counts once it is confirmed (Enter, or leaving the field); one
// outside the range is refused with a message and the picker keeps the date it held.
#include <QDate>
#include <QDateEdit>

class date_picker : public QDateEdit {
    Q_OBJECT
  public:
    explicit date_picker(QWidget* parent = nullptr);

    static QDate earliest() { return QDate(1800, 1, 1); }
    static QDate latest() { return QDate(2999, 12, 31); }

  signals:
    // A date the picker took: confirmed typing, a step, a calendar pick or the program's.
    void date_taken(const QDate& date);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void take(const QDate& date);
    void keep_range();
    QDate taken_;
};
