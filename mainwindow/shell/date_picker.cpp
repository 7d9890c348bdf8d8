/*
 * Filters each date change through take(), which restores the last accepted date when the new one
 * is out of range and announces only real changes.
 */
#include "mainwindow/shell/date_picker.h"

#include <QKeyEvent>
#include <QTimer>

date_picker::date_picker(QWidget* parent) : date_field(parent) {
    setCalendarPopup(true);
    setKeyboardTracking(false);
    taken_ = date();
    connect(this, &QDateEdit::dateChanged, this, &date_picker::take);
}

void date_picker::take(const QDate& d) {
    const bool outside = !within(d);
    if (outside)
        setDate(taken_);
    keep_range();
    if (outside) {
        // After the keys that brought it: the box doesn't come up inside a change of focus.
        QTimer::singleShot(0, this, [] { refuse(); });
        return;
    }
    // Also ends the nested call that setDate(taken_) above causes through dateChanged: the
    // restored date equals taken_, so date_taken is not emitted for it.
    if (d == taken_)
        return;
    taken_ = d;
    emit date_taken(d);
}

void date_picker::keyPressEvent(QKeyEvent* e) {
    date_field::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        keep_range();
}

void date_picker::focusOutEvent(QFocusEvent* e) {
    date_field::focusOutEvent(e);
    keep_range();
}
