#pragma once
// Describe and Modify over a DataWindow object. Describe answers one line per attribute asked for: the
// value, "?" when the attribute has no value and "!" when it is not a valid attribute. Modify takes
// blank-separated statements (name.attribute=value, create kind(attribute=value ...), destroy name) and
// answers "" or the error of the first statement it refused; the statements before that one stay applied.
#include <QString>
#include <QStringList>

#include "platform/datawindow/dw_object.h"

class dw_syntax {
  public:
    static QString describe(const dw_object& object, const QString& request);
    static QString describe_one(const dw_object& object, const QString& attribute);
    static QString modify(dw_object& object, const QString& statements);
    // Parts of `text` between separators that stand outside quotes and parentheses; a blank separator
    // stands for any run of white space and gives no empty parts.
    static QStringList split_top_level(const QString& text, QChar separator);
};
