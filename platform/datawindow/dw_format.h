#pragma once
// Display formats of the DataWindow: "0", "#,##0.00", "yyyy-mm-dd", "hh:mm", "yyyymmdd hhmmss",
// "[general]" and their like. One function serves display formats and the expression function string().
#include <QString>
#include <QVariant>

class dw_format {
  public:
    // The value as text in `format`; an empty format or "[general]" gives the general form. A null value
    // gives the empty text.
    static QString apply(const QVariant& value, const QString& format = QString());
    // The general form: whole numbers without decimals, dates "yyyy-mm-dd", times "hh:mm:ss".
    static QString general(const QVariant& value);
    // True for the numeric kinds of QVariant.
    static bool is_number(const QVariant& value);
    // True for a null value and for no value at all.
    static bool is_null(const QVariant& value);
};
