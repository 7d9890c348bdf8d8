#pragma once
// Making the main window's controls at their place in layout units, in the program's font.
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class bc_o_picture;
class date_picker;
class pqx_o_cb;

namespace page_controls {

void place(QWidget* control, int x, int y, int width, int height);
pqx_o_cb* button(QWidget* parent, const QString& text, int x, int y, int width, int height);
QLabel* label(QWidget* parent, const QString& text, int x, int y, int width, int height);
QCheckBox* checkbox(QWidget* parent, const QString& text, int x, int y, int width, int height);
QRadioButton* radio(QWidget* parent, const QString& text, int x, int y, int width, int height);
QLineEdit* edit(QWidget* parent, int x, int y, int width, int height);
QGroupBox* group(QWidget* parent, const QString& caption, int x, int y, int width, int height);
date_picker* datepicker(QWidget* parent, int x, int y, int width, int height);
// A picture with a hand cursor.
bc_o_picture* picture(QWidget* parent, const QString& file, int x, int y, int width, int height);

}  // namespace page_controls
