#pragma once
// Making the main window's controls at their place in layout units, in the program's font.
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class bc_o_picture;
class pqx_o_cb;

namespace page_controls {

void place(QWidget* control, int x, int y, int width, int height);
pqx_o_cb* button(QWidget* parent, const QString& text, int x, int y, int width, int height);
QLabel* label(QWidget* parent, const QString& text, int x, int y, int width, int height);
QCheckBox* checkbox(QWidget* parent, const QString& text, int x, int y, int width, int height);
QRadioButton* radio(QWidget* parent, const QString& text, int x, int y, int width, int height);
QLineEdit* edit(QWidget* parent, int x, int y, int width, int height);
QGroupBox* group(QWidget* parent, const QString& caption, int x, int y, int width, int height);
// Shows dates as "yyyy-MM-dd" with a calendar drop-down.
QDateEdit* datepicker(QWidget* parent, int x, int y, int width, int height);
// A picture with a hand cursor.
bc_o_picture* picture(QWidget* parent, const QString& file, int x, int y, int width, int height);

}  // namespace page_controls
