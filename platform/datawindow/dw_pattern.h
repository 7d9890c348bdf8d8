#pragma once
// The text patterns of the expression function match(): ^ $ . [ ] * + ? and \ as escape; every other
// character stands for itself. A pattern that cannot be compiled matches nothing.
#include <QRegularExpression>
#include <QString>

class dw_pattern {
  public:
    dw_pattern() = default;
    explicit dw_pattern(const QString& pattern);

    bool valid() const { return valid_; }
    const QString& source() const { return source_; }
    // True when the pattern occurs anywhere in `text`; false for an invalid pattern.
    bool matches(const QString& text) const;

  private:
    QString source_;
    QRegularExpression re_;
    QString plain_;
    bool is_plain_ = false;
    bool valid_ = false;
};
