#pragma once
// A date typed as "yyyy-MM-dd" (or another date-only format), the program's dates running from
// 1800-01-01 to 2999-12-31. A click selects the part of the date under it (year, month or day), so that
// what is typed replaces that part. While a date is typed any year goes in: one outside the range is
// refused openly once it is confirmed, instead of losing its digits one by one.
#include <QDate>
#include <QDateEdit>
#include <optional>

class date_field : public QDateEdit {
    Q_OBJECT
  public:
    explicit date_field(QWidget* parent = nullptr);

    static QDate earliest() { return QDate(1800, 1, 1); }
    static QDate latest() { return QDate(2999, 12, 31); }
    static bool within(const QDate& d) { return d.isValid() && d >= earliest() && d <= latest(); }
    // Tells the user that a date typed outside the range was refused.
    static void refuse();

    // The date the field shows as typed; nothing while what it shows is no date.
    std::optional<QDate> shown() const;
    // Shows `d` as it is, also outside the range, which then takes it in until the next date shown.
    void show_date(const QDate& d);
    // Selects the part of the date at `p`, in the field's own coordinates.
    void select_part_at(const QPoint& p);

  protected:
    // Back to the range once a typed date is confirmed.
    void keep_range();
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
