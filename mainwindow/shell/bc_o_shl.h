#pragma once
// A hyperlink text of the main window: blue, underlined, hand cursor; a left click raises clicked.
#include "mainwindow/shell/bc_o_label.h"

class bc_o_shl : public bc_o_label {
    Q_OBJECT
  public:
    explicit bc_o_shl(const QString& text, QWidget* parent = nullptr);
};
