/*
 * Turns a mask into the rules of one edit: setmask tells a time mask from a number mask and counts
 * the digit places, and validate, stepBy and stepEnabled work from what it stored. What the user
 * types passes validate and then raises enchange and ue_enchange; settext, and so a step, raises
 * neither, because both hang on textEdited. A key is offered to ue_keydown first and reaches the
 * spin box only when offer_key returns false.
 */
#include "foundation/pqx_o_em.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

#include "foundation/control_keys.h"
#include "platform/datawindow/time_field.h"
#include "platform/runtime/layout_units.h"

namespace {

QString time_format(const QString& mask) {
    return mask.contains(QLatin1String(":ss")) ? "hh:mm:ss" : "hh:mm";
}

}  // namespace

pqx_o_em::pqx_o_em(QWidget* parent) : QAbstractSpinBox(parent) {
    setFont(pb_font());
    resize(pbx(443), pby(80));
    setCursor(Qt::PointingHandCursor);
    // Typed as a DataWindow time or number field takes it: afresh from the first place.
    setLineEdit(new time_field(this));
    // Must follow setLineEdit: setmask casts lineEdit() to time_field, which the spin box's
    // default edit is not.
    setmask(QStringLiteral("###########.00"));
    setspin(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        enchange();
        ue_enchange();
    });
}

void pqx_o_em::setmask(const QString& mask) {
    mask_ = mask;
    time_ = mask.contains(QLatin1Char('h'), Qt::CaseInsensitive);
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? mask : mask.left(dot);
    const QString fraction = dot < 0 ? QString() : mask.mid(dot + 1);
    static_cast<time_field*>(lineEdit())->set_format(time_ ? time_format(mask) : QString());
    // Only '#' and '0' count as places, so "###.00" gives 3 and 2; a time mask gives 0 and 0,
    // which validate never reads.
    integer_places_ = int(whole.count(QLatin1Char('#')) + whole.count(QLatin1Char('0')));
    decimal_places_ = int(fraction.count(QLatin1Char('#')) + fraction.count(QLatin1Char('0')));
}

// With the default range a number steps to 0 and stays there. min must not exceed max, since
// stepBy passes both to std::clamp. A time mask uses only the increment.
void pqx_o_em::setspin(bool on, double min, double max, double increment) {
    spin_ = on;
    min_ = min;
    max_ = max;
    increment_ = increment;
    setButtonSymbols(on ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
}

void pqx_o_em::settext(const QString& text) {
    lineEdit()->setText(text);
    // What is typed next replaces it, also when the window sets it after the edit took the focus.
    lineEdit()->selectAll();
}

long pqx_o_em::getfocus() {
    if (ib_autoselect && !text().isEmpty())
        selectAll();
    return 0;
}

long pqx_o_em::ue_keydown(int key, uint) {
    return enter_as_tab(this, ib_entertab, key);
}

long pqx_o_em::enchange() {
    return 0;
}
long pqx_o_em::ue_enchange() {
    return 0;
}
long pqx_o_em::ue_resize(uint, int, int) {
    return 0;
}

QValidator::State pqx_o_em::validate(QString& input, int&) const {
    if (time_) {
        // Places not yet typed are the field's blanks.
        static const QRegularExpression partial(QStringLiteral("^[\\d_]{0,2}(:[\\d_]{0,2}(:[\\d_]{0,2})?)?$"));
        // "12:3_" fits the pattern but is no time yet, so it is Intermediate, and so is "25:00"; a
        // letter is Invalid and never gets in.
        if (!partial.match(input).hasMatch())
            return QValidator::Invalid;
        return QTime::fromString(input, time_format(mask_)).isValid() ? QValidator::Acceptable
                                                                      : QValidator::Intermediate;
    }
    // With 3 whole and 2 decimal places "123.4" matches, while "1234", "1.234" and "-1" are
    // refused.
    const QString pattern =
        decimal_places_ > 0
            ? QStringLiteral("^\\d{0,%1}(\\.\\d{0,%2})?$").arg(integer_places_).arg(decimal_places_)
            : QStringLiteral("^\\d{0,%1}$").arg(integer_places_);
    if (!QRegularExpression(pattern).match(input).hasMatch())
        return QValidator::Invalid;
    if (input.isEmpty())
        return QValidator::Intermediate;
    if (spin_) {
        const double v = input.toDouble();
        // Out of range is not Invalid: with a minimum of 10 the user must be able to type the "1"
        // of "15".
        if (v < min_ || v > max_)
            return QValidator::Intermediate;
    }
    return QValidator::Acceptable;
}

void pqx_o_em::stepBy(int steps) {
    if (!spin_)
        return;
    if (time_) {
        const QString format = time_format(mask_);
        QTime t = QTime::fromString(text(), format);
        if (!t.isValid())
            t = QTime(0, 0);
        // Positions 0 to 2 lie in or just after the hours; from 3 on a step counts minutes, also
        // in a mask with seconds. An increment of 5 there takes 10:58 to 11:03, and addSecs wraps
        // 23:58 to 00:03.
        const bool hours = lineEdit()->cursorPosition() < 3;
        const int seconds = int(std::lround(steps * increment_)) * (hours ? 3600 : 60);
        settext(t.addSecs(seconds).toString(format));
    } else {
        // An empty text reads as 0. With two decimals and a maximum of 2, 1.5 plus 1 becomes
        // "2.00".
        const double v = std::clamp(text().toDouble() + steps * increment_, min_, max_);
        settext(QString::number(v, 'f', decimal_places_));
    }
    selectAll();
}

QAbstractSpinBox::StepEnabled pqx_o_em::stepEnabled() const {
    if (!spin_)
        return StepNone;
    // Time wraps at midnight, so neither direction has an end.
    if (time_)
        return StepUpEnabled | StepDownEnabled;
    const double v = text().toDouble();
    StepEnabled e = StepNone;
    if (v < max_)
        e |= StepUpEnabled;
    if (v > min_)
        e |= StepDownEnabled;
    return e;
}

void pqx_o_em::focusInEvent(QFocusEvent* e) {
    QAbstractSpinBox::focusInEvent(e);
    getfocus();
}

void pqx_o_em::keyPressEvent(QKeyEvent* e) {
    if (offer_key(e, [this](int key, uint flags) { return ue_keydown(key, flags); }))
        return;
    QAbstractSpinBox::keyPressEvent(e);
}

void pqx_o_em::resizeEvent(QResizeEvent* e) {
    QAbstractSpinBox::resizeEvent(e);
    // The sizes passed are pixels, and sizetype is 0 every time.
    ue_resize(0, width(), height());
}
