#pragma once
// DataWindow expressions: computed fields, per-row attribute values, Filter and Find criteria.
// Literals ('text', "text" with ~ escapes, numbers), columns by name or "#n", computed fields by name,
// + - * / ^, = <> < > <= >=, like (% and _, case ignored), not, and, or, and the functions if, mod, getrow,
// rgb, string, integer, describe, match and isnull. Names are matched without regard to case.
//
// A text that does not parse gives an invalid expression with an error text; evaluating never fails: a
// value that cannot be worked out is null.
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/datawindow/dw_object.h"

class dw_expression {
  public:
    // What an expression sees of the row it is evaluated for.
    class context {
      public:
        virtual ~context() = default;
        virtual QVariant column(int index) const = 0;
        virtual QVariant compute(int item) const = 0;
        virtual long row() const = 0;
        virtual QString describe(const QString& attributes) const = 0;
    };

    dw_expression() = default;
    // Names are bound to the columns and computed fields of `object`.
    dw_expression(const QString& text, const dw_object& object);

    bool valid() const;
    QString error() const;
    QString text() const;

    QVariant evaluate(const context& c) const;
    // True only when the result is true (a non-zero number counts as true); null counts as false.
    bool holds(const context& c) const;
    // The column's index when the whole expression is that column, else -1.
    int column_reference() const;

    // `text` as a quoted literal that stays one value whatever it holds (quotes, tildes, tabs).
    static QString literal(const QString& text);
    static bool is_true(const QVariant& v);
    // Order of two values: nulls first, numbers by value, dates and times by time, else text by code units.
    static int compare(const QVariant& a, const QVariant& b);

    struct program;  // the parsed form, private to the implementation

  private:
    std::shared_ptr<const program> p_;
};
