/*
 * Edits a date whose permitted range changes with use: a typed digit widens it in keyPressEvent,
 * show_date stretches it just far enough for its date, and keep_range narrows it again. Left
 * clicks on the inner line edit are caught by the event filter and turned into the selection of
 * one part. shown parses the text itself rather than asking the widget for its value.
 */
#include "platform/runtime/date_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "platform/runtime/message_box.h"

date_field::date_field(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    keep_range();
    lineEdit()->installEventFilter(this);
}

void date_field::refuse() {
    messagebox(QStringLiteral("提示"), QStringLiteral("日期必须在1800-01-01至2999-12-31之间,请重新输入!"),
               mb_icon::exclamation, mb_buttons::ok);
}

std::optional<QDate> date_field::shown() const {
    const QDate d = QDate::fromString(lineEdit()->displayText(), displayFormat());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void date_field::show_date(const QDate& d) {
    // The range comes first, as setDate would clamp the date to it: 1750-05-01 needs a range
    // starting there.
    setDateRange(d.isValid() ? std::min(d, earliest()) : earliest(),
                 d.isValid() ? std::max(d, latest()) : latest());
    setDate(d);
}

void date_field::select_part_at(const QPoint& p) {
    QLineEdit* text = lineEdit();
    // Moving the cursor makes the part under it the current section.
    text->setCursorPosition(text->cursorPositionAt(text->mapFrom(this, p)));
    setSelectedSection(currentSection());
}

void date_field::keep_range() {
    setDateRange(earliest(), latest());
}

void date_field::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    if (!typed.isEmpty() && typed.front().isDigit())
        setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    QDateEdit::keyPressEvent(e);
}

bool date_field::eventFilter(QObject* o, QEvent* e) {
    if (o != lineEdit())
        return QDateEdit::eventFilter(o, e);
    const auto type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto* m = static_cast<QMouseEvent*>(e);
    // Swallows left-button drags, which would otherwise select across parts.
    if (type == QEvent::MouseMove)
        return m->buttons() & Qt::LeftButton;
    if (m->button() != Qt::LeftButton)
        return false;
    // The part under the click, whole: typing replaces it instead of pushing digits into it.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    select_part_at(lineEdit()->mapTo(this, m->position().toPoint()));
    m->accept();
    return true;
}
