#include "mainwindow/shell/date_picker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "platform/runtime/message_box.h"

date_picker::date_picker(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    keep_range();
    setKeyboardTracking(false);
    taken_ = date();
    lineEdit()->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, &date_picker::take);
}

void date_picker::keep_range() {
    setDateRange(earliest(), latest());
}

void date_picker::take(const QDate& d) {
    const bool outside = d < earliest() || d > latest();
    if (outside)
        setDate(taken_);
    keep_range();
    if (outside) {
        // After the keys that brought it: the box doesn't come up inside a change of focus.
        QTimer::singleShot(0, this, [] {
            messagebox(QStringLiteral("提示"),
                       QStringLiteral("日期必须在1800-01-01至2999-12-31之间,请重新输入!"),
                       mb_icon::exclamation, mb_buttons::ok);
        });
        return;
    }
    if (d == taken_)
        return;
    taken_ = d;
    emit date_taken(d);
}

void date_picker::keyPressEvent(QKeyEvent* e) {
    // While a date is typed any year goes in; it is checked when confirmed, so that one outside the
    // range is refused openly instead of losing its digits one by one.
    const QString typed = e->text();
    if (!typed.isEmpty() && typed.front().isDigit())
        setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    QDateEdit::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        keep_range();
}

void date_picker::focusOutEvent(QFocusEvent* e) {
    QDateEdit::focusOutEvent(e);
    keep_range();
}

bool date_picker::eventFilter(QObject* o, QEvent* e) {
    if (o != lineEdit())
        return QDateEdit::eventFilter(o, e);
    const auto type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto* m = static_cast<QMouseEvent*>(e);
    if (type == QEvent::MouseMove)
        return m->buttons() & Qt::LeftButton;
    if (m->button() != Qt::LeftButton)
        return false;
    // The part under the click, whole: typing replaces it instead of pushing digits into it.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    lineEdit()->setCursorPosition(lineEdit()->cursorPositionAt(m->position().toPoint()));
    setSelectedSection(currentSection());
    m->accept();
    return true;
}
