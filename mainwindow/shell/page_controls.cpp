/*
 * Builds the controls that pages and dialogs lay out by coordinates. Each factory creates its
 * control under the given parent, which then owns it, and passes it through placed() for the
 * shared font and the geometry. Buttons and pictures also get the pointing hand.
 */
#include "mainwindow/shell/page_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/date_picker.h"
#include "platform/runtime/layout_units.h"

namespace page_controls {

// Callers pass layout units, such as 700, 540, 400, 112 for a button; pbrect turns them into the
// rectangle that Qt takes, relative to the parent.
void place(QWidget* control, int x, int y, int width, int height) {
    control->setGeometry(pbrect(x, y, width, height));
}

namespace {
// Templated so that each factory gets back its own control type without a cast.
template <typename T>
T* placed(T* control, int x, int y, int width, int height) {
    control->setFont(pb_font());
    place(control, x, y, width, height);
    return control;
}
}  // namespace

pqx_o_cb* button(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    auto* b = placed(new pqx_o_cb(parent), x, y, width, height);
    b->setText(text);
    // offer_setting() replaces this pointer with the arrow when it disables a control.
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    return placed(new QLabel(text, parent), x, y, width, height);
}

QCheckBox* checkbox(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    return placed(new QCheckBox(text, parent), x, y, width, height);
}

QRadioButton* radio(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    return placed(new QRadioButton(text, parent), x, y, width, height);
}

QLineEdit* edit(QWidget* parent, int x, int y, int width, int height) {
    return placed(new QLineEdit(parent), x, y, width, height);
}

QGroupBox* group(QWidget* parent, const QString& caption, int x, int y, int width, int height) {
    return placed(new QGroupBox(caption, parent), x, y, width, height);
}

date_picker* datepicker(QWidget* parent, int x, int y, int width, int height) {
    return placed(new date_picker(parent), x, y, width, height);
}

bc_o_picture* picture(QWidget* parent, const QString& file, int x, int y, int width, int height) {
    auto* p = placed(new bc_o_picture(parent), x, y, width, height);
    p->set_picturename(file);
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

}  // namespace page_controls
