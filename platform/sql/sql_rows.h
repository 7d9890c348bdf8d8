#pragma once
// The rows of a query that sql_run has executed, read straight from its ODBC statement in the types the
// Qt driver would give them. Made for long results: QSqlQuery::value copies a column's description
// for every value it reads.
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <vector>

class sql_rows {
  public:
    explicit sql_rows(QSqlQuery& q);
    int columns() const { return int(types_.size()); }
    // False after the last row or on an error.
    bool next();
    // A column of the current row; null for a NULL.
    const QVariant& value(int column) const { return values_[size_t(column)]; }
    // The error that ended the rows, if one did.
    const QSqlError& error() const { return error_; }

  private:
    bool read(int column);

    QSqlQuery& q_;
    void* statement_ = nullptr;
    std::vector<QMetaType> types_;
    std::vector<QVariant> values_;
    std::vector<char16_t> text_;
    QSqlError error_;
};
