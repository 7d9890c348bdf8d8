#include "platform/datawindow/time_field.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

time_field::time_field(QWidget* parent) : QLineEdit(parent) {}

void time_field::set_format(const QString& format) {
    format_ = format;
    if (format_.isEmpty()) {
        setInputMask(QString());
        return;
    }
    QString mask = format_;
    for (QChar& c : mask)
        if (c != QLatin1Char(':'))
            c = QLatin1Char('9');
    // Places not yet typed show as "_", so an unfinished time looks unfinished.
    setInputMask(mask + QStringLiteral(";_"));
}

std::optional<QTime> time_field::time() const {
    const QTime t = QTime::fromString(displayText(), format_);
    if (format_.isEmpty() || !t.isValid())
        return std::nullopt;
    return t;
}

void time_field::set_time(const std::optional<QTime>& t) {
    setText(t ? t->toString(format_) : QString());
}

void time_field::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    selectAll();
}

void time_field::keyPressEvent(QKeyEvent* e) {
    // The mask would first blank the selected time, then refuse the key: the time would be gone.
    const QString typed = e->text();
    const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!format_.isEmpty() && !shortcut && !typed.isEmpty() && typed.front().isPrint() &&
        !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); })) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void time_field::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QLineEdit::mousePressEvent(e);
    // No caret in the middle of the value: typing always starts at its first place.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    selectAll();
    e->accept();
}

void time_field::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}

void time_field::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QLineEdit::mouseReleaseEvent(e);
    e->accept();
}

void time_field::mouseDoubleClickEvent(QMouseEvent* e) {
    selectAll();
    e->accept();
}
