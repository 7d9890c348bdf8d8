/*
 * Picks a Qt widget for one column from its edit style, mask, spin range and limit, fills it with
 * a value and reads it back as text. The constructor settles the widget's class once; the other
 * methods find that class again with qobject_cast, so the order of those tests matters. load()
 * ends by keeping data() as a baseline, and dirty() compares against it, so a field counts as
 * changed when its text form differs from what was first shown. The QPointer around the widget
 * notices when the Qt parent destroys it first.
 */
#include "platform/datawindow/dw_editor.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/datawindow/datastore.h"
#include "platform/datawindow/dw_format.h"
#include "platform/datawindow/time_field.h"
#include "platform/runtime/date_field.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/text_limit.h"
#include "platform/sql/transaction.h"

namespace {

// An empty mask is not numeric here, so callers that let an empty mask through to the spin box or
// the plain line test for it separately.
bool numeric_mask(const QString& mask) {
    if (mask.isEmpty())
        return false;
    for (QChar c : mask)
        if (!QStringLiteral("#0.,-").contains(c))
            return false;
    return true;
}

// "hh:mm" → "HH:mm", "yyyy-mm-dd" → "yyyy-MM-dd": months are "mm" away from an hour or seconds.
QString qt_picture(const QString& mask) {
    QString out;
    const QString m = mask.toLower();
    for (int i = 0; i < m.size();) {
        const QChar c = m[i];
        // A run of one repeated letter is taken as a unit, so its length carries over: "hh"
        // becomes "HH" and "h" becomes "H". Separators are copied as they stand.
        int j = i;
        while (j < m.size() && m[j] == c)
            ++j;
        const int n = j - i;
        if (c == QLatin1Char('h')) {
            out += QString(n, QLatin1Char('H'));
        } else if (c == QLatin1Char('m')) {
            const bool minutes = out.contains(QLatin1Char('H')) || m.mid(j).contains(QLatin1Char('s'));
            out += QString(n, minutes ? QLatin1Char('m') : QLatin1Char('M'));
        } else {
            out += m.mid(i, n);
        }
        i = j;
    }
    return out;
}

// A time of day alone, "HH:mm" or "HH:mm:ss".
bool time_only(const QString& picture) {
    // Expects a picture already converted by qt_picture(). The match is exact, so "H:mm" is not
    // taken here and ends up in the general date-time edit.
    return picture == QLatin1String("HH:mm") || picture == QLatin1String("HH:mm:ss");
}

// A date alone, "yyyy-MM-dd" and the like.
bool date_only(const QString& picture) {
    const auto any = [&picture](const char* letters) {
        return std::any_of(picture.begin(), picture.end(),
                           [letters](QChar c) { return QString::fromLatin1(letters).contains(c); });
    };
    // Case matters: "M" is a month and "m" a minute, so the test must run on the converted
    // picture, not on the raw mask.
    return any("yMd") && !any("Hhms");
}

// "###" → up to three digits; "###########.00" → digits with up to two decimals.
QRegularExpression mask_pattern(const QString& mask) {
    const int dot = mask.indexOf(QLatin1Char('.'));
    // Only "#" and "0" count as places, so a comma in the mask adds none: "#,##0.00" gives four
    // whole digits and two decimals, that is ^-?\d{0,4}(\.\d{0,2})?$. The minus sign is allowed
    // whatever the mask says.
    const int whole = int((dot < 0 ? mask : mask.left(dot)).count(QLatin1Char('#')) +
                          (dot < 0 ? mask : mask.left(dot)).count(QLatin1Char('0')));
    const int decimals = dot < 0 ? 0 : int(mask.size() - dot - 1);
    QString rx = QStringLiteral("^-?\\d{0,%1}").arg(whole);
    if (decimals > 0)
        rx += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals);
    return QRegularExpression(rx + QLatin1Char('$'));
}

// Reads "1~10" as low 1 and high 10. Text without "~", a side that is not a number, or a reversed
// pair answers false; low and high may have been overwritten by then, so use them only after true.
bool parse_range(const QString& spin, double& low, double& high) {
    const int sep = spin.indexOf(QLatin1Char('~'));
    if (sep < 0)
        return false;
    bool a = false, b = false;
    low = spin.left(sep).trimmed().toDouble(&a);
    high = spin.mid(sep + 1).trimmed().toDouble(&b);
    return a && b && low <= high;
}

// The value as it stands in a plain edit.
QString edit_text(const QVariant& v, dw_type type) {
    if (dw_format::is_null(v))
        return QString();
    switch (type) {
        // Dates and times get a fixed form here, independent of the column's display format.
        case dw_type::date:
            return sql_datetime(v).toString(QStringLiteral("yyyy-MM-dd"));
        case dw_type::time:
            return sql_datetime(v).toString(QStringLiteral("HH:mm:ss"));
        default:
            return dw_format::general(v);
    }
}

// The time edit of a time mask; a number's typed field holds no format.
time_field* time_of(QWidget* w) {
    auto* time = qobject_cast<time_field*>(w);
    return time && !time->format().isEmpty() ? time : nullptr;
}

// A spin box whose number is typed afresh from its first place, whatever the click.
template <class Spin>
class typed_spin : public Spin {
  public:
    // The spin box takes ownership of the line edit it is given, so nothing else has to delete it.
    explicit typed_spin(QWidget* parent) : Spin(parent) { this->setLineEdit(new time_field(this)); }
};

}  // namespace

// What is typed, pasted, dropped or set past the limit is dropped from the end of the new text, as a
// one-line edit does; a stored value that is already longer is shown whole. The text before is kept
// here: the range the document reports may take in the whole paragraph.
void dw_editor::keep_within(QPlainTextEdit* text, int limit) {
    // The text edit is the connection's context, and the destructor deletes that edit, so the
    // lambda cannot run with a dangling this.
    QObject::connect(
        text->document(), &QTextDocument::contentsChange, text, [this, text, limit](int, int, int) {
            QString now = text->document()->toPlainText();
            // While load() sets the text nothing is cut, yet shown_ is still refreshed below; the
            // next keystroke is then compared with the loaded text.
            if (const text_cut cut = cut_to_limit(shown_, now, limit); !loading_ && !cut.empty()) {
                QTextCursor removed(text->document());
                // Offsets in toPlainText() serve as cursor positions because a paragraph break
                // counts as one character in both.
                removed.setPosition(int(cut.start));
                removed.setPosition(int(cut.end), QTextCursor::KeepAnchor);
                removed.removeSelectedText();
                // The same stretch is taken out of the local copy, so that shown_ matches what the
                // document now holds.
                now.remove(cut.start, cut.end - cut.start);
            }
            shown_ = now;
        });
}

// The first branch that fits wins, so their order is part of the rules: list, time, date,
// date-time, spin range, several lines, single line. A new widget class also needs its place in
// load() and data(). The column is copied, but child is kept as a bare pointer that fill_list()
// reads at each load, so it must outlive the editor.
dw_editor::dw_editor(const dw_object::column& column, int index, const datastore* child, QWidget* parent)
    : column_(column), index_(index), child_(child) {
    const auto& e = column_.edit;
    QWidget* w = nullptr;
    if (e.style == dw_edit_style::ddlb || e.style == dw_edit_style::dddw ||
        (e.style == dw_edit_style::edit && !e.values.empty())) {
        // A plain edit with a code table becomes a list as well. The box is not editable, so the
        // user can only pick one of its entries.
        auto* box = new QComboBox(parent);
        w = box;
        takes_arrows_ = true;
    } else if (e.style == dw_edit_style::editmask && time_only(qt_picture(e.mask))) {
        auto* edit = new time_field(parent);
        edit->set_format(qt_picture(e.mask));
        edit->setFrame(false);
        w = edit;
    } else if (e.style == dw_edit_style::editmask && date_only(qt_picture(e.mask))) {
        auto* date = new date_field(parent);
        date->setDisplayFormat(qt_picture(e.mask));
        w = date;
        takes_arrows_ = true;
    } else if (e.style == dw_edit_style::editmask && !numeric_mask(e.mask) && !e.mask.isEmpty()) {
        // Numeric and empty masks do not come here; they go on to the spin range test and, failing
        // that, to the text branches.
        auto* edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(qt_picture(e.mask));
        w = edit;
        takes_arrows_ = true;
    } else if (double low = 0, high = 0;
               e.style == dw_edit_style::editmask && parse_range(e.spin, low, high)) {
        if (e.mask.contains(QLatin1Char('.')) || column_.kind() == dw_type::number) {
            auto* spin = new typed_spin<QDoubleSpinBox>(parent);
            spin->setRange(low, high);
            // Decimals are the places after the point: "##0.00" has six characters with the point
            // at index 3, so 6 - 3 - 1 = 2. A number column whose mask has no point gets whole
            // steps.
            spin->setDecimals(e.mask.contains(QLatin1Char('.'))
                                  ? int(e.mask.size() - e.mask.indexOf(QLatin1Char('.')) - 1)
                                  : 0);
            w = spin;
        } else {
            auto* spin = new typed_spin<QSpinBox>(parent);
            spin->setRange(int(low), int(high));
            w = spin;
        }
        takes_arrows_ = true;
    } else if (e.multiline) {
        auto* text = new QPlainTextEdit(parent);
        text->setReadOnly(e.display_only);
        // The edit's own limit comes first and the column's length stands in when there is none;
        // if both are zero the text is unlimited.
        if (const int limit = e.limit > 0 ? e.limit : column_.length(); limit > 0)
            keep_within(text, limit);
        w = text;
        takes_arrows_ = true;
        takes_enter_ = true;
    } else {
        const bool number = e.style == dw_edit_style::editmask && numeric_mask(e.mask);
        QLineEdit* line = number ? new time_field(parent) : new QLineEdit(parent);
        line->setFrame(false);
        // A number's digits are one unit each: its own pattern checks them, and the units are its length.
        if (const int limit = e.limit > 0 ? e.limit : column_.length(); limit > 0 && number)
            line->setMaxLength(limit);
        else if (limit > 0)
            limit_characters(line, limit);
        if (number)
            line->setValidator(new QRegularExpressionValidator(mask_pattern(e.mask), line));
        line->setReadOnly(e.display_only);
        w = line;
    }
    w->setFont(pb_font());
    widget_ = w;
}

void dw_editor::on_pick(std::function<void()> picked) {
    // activated is emitted for a choice by the user and not when the index is set from code, so
    // load() does not set off the callback. Other widget classes ignore the call.
    if (auto* box = qobject_cast<QComboBox*>(widget_.data()))
        QObject::connect(box, &QComboBox::activated, box, [picked = std::move(picked)] { picked(); });
}

// Lists and multi-line texts are left as they are. In a date only the first part is selected, so
// typing begins there.
void dw_editor::select_all() {
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data()))
        line->selectAll();
    else if (auto* date = qobject_cast<date_field*>(widget_.data()))
        date->setSelectedSection(date->sectionAt(0));
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget_.data()))
        spin->selectAll();
}

void dw_editor::click_at(const QPoint& p) {
    if (auto* date = qobject_cast<date_field*>(widget_.data()))
        date->select_part_at(p);
}

bool dw_editor::refuse_typed() const {
    auto* date = qobject_cast<date_field*>(widget_.data());
    // A date the user has not touched is let through even when it lies outside the range, so
    // merely visiting a field with an old value raises no complaint.
    if (!date || !dirty())
        return false;
    if (const auto d = date->shown(); d && date_field::within(*d))
        return false;
    date_field::refuse();
    return true;
}

dw_editor::~dw_editor() {
    // Null when the parent widget has already destroyed the edit, and deleting null does nothing.
    delete widget_.data();
}

void dw_editor::fill_list() {
    auto* box = qobject_cast<QComboBox*>(widget_.data());
    if (!box)
        return;
    // The list is rebuilt at each load, so rows added to or removed from the child since then show
    // up.
    box->clear();
    const auto& e = column_.edit;
    if (e.style == dw_edit_style::dddw) {
        if (!child_)
            return;
        const int data = child_->column_index(e.data_column);
        const int shown = child_->column_index(e.display_column);
        if (data < 0 || shown < 0)
            return;
        for (long r = 1; r <= child_->rowcount(); ++r) {
            const dw_row* row = child_->row_at(r);
            // The user sees the display column through its format, while the unformatted data
            // value travels with the entry and is what data() returns.
            box->addItem(dw_format::apply(row->value(shown), child_->dataobject().columns[shown].format),
                         row->value(data));
        }
        return;
    }
    for (const auto& v : e.values)
        box->addItem(v.display, v.value);
}

void dw_editor::load(const QVariant& value) {
    QWidget* w = widget_.data();
    if (!w)
        return;
    // This silences the widget itself but not the QTextDocument inside a multi-line edit, which is
    // why that branch needs loading_ too.
    const QSignalBlocker block(w);
    const bool is_null = dw_format::is_null(value);
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        fill_list();
        int at = -1;
        // Entries are matched by their general text, the form data() returns. The loop does not
        // stop at a hit, so among duplicate values the last one is selected.
        for (int i = 0; i < box->count() && !is_null; ++i)
            if (dw_format::general(box->itemData(i)) == dw_format::general(value))
                at = i;
        // A null value, or one missing from the list, leaves nothing selected and data() empty.
        // The field still counts as unchanged, since the baseline is empty too.
        box->setCurrentIndex(at);
    } else if (auto* time = time_of(w)) {
        // No value shows as midnight, as a time mask shows an empty time.
        const QDateTime m = is_null ? QDateTime() : sql_datetime(value);
        // This test has to come before the one for QLineEdit, because a time field is a line edit
        // as well.
        time->set_time(m.isValid() ? m.time() : QTime(0, 0));
        time->selectAll();
    } else if (auto* date = qobject_cast<date_field*>(w)) {
        const QDateTime m = is_null ? QDateTime() : sql_datetime(value);
        date->show_date(m.isValid() ? m.date() : QDate(1900, 1, 1));
    } else if (auto* edit = qobject_cast<QDateTimeEdit*>(w)) {
        const QDateTime m = is_null ? QDateTime() : sql_datetime(value);
        edit->setDateTime(m.isValid() ? m : QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // setValue() clamps to the range: with 1~10 a stored 15 shows as 10. A null shows the
        // minimum.
        spin->setValue(is_null ? spin->minimum() : value.toInt());
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w)) {
        dspin->setValue(is_null ? dspin->minimum() : value.toDouble());
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        loading_ = true;
        text->setPlainText(edit_text(value, column_.kind()));
        loading_ = false;
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(edit_text(value, column_.kind()));
        line->selectAll();
    }
    // The baseline is read back from the widget, not taken from the value. A null in a 1~10 spin
    // box shows 1, so the baseline is "1" and leaving the field untouched does not write 1 into
    // the row.
    loaded_ = data();
}

QString dw_editor::data() const {
    QWidget* w = widget_.data();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentIndex() < 0 ? QString() : dw_format::general(box->currentData());
    if (auto* time = time_of(w)) {
        // An unfinished or impossible time goes to the row as typed, which refuses it openly.
        if (const auto t = time->time())
            return t->toString(QStringLiteral("HH:mm:ss"));
        const QString shown = time->displayText();
        // With no digit typed, what remains is only the field's placeholders and separators, and
        // that counts as empty.
        return std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); }) ? shown : QString();
    }
    if (auto* date = qobject_cast<date_field*>(w)) {
        // A date typed outside the range, or no date, goes as shown: the field refuses it itself.
        const auto d = date->shown();
        return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : date->text();
    }
    if (auto* edit = qobject_cast<QDateTimeEdit*>(w)) {
        const QString f = edit->displayFormat();
        // The mask decides which parts are returned, but the text has a fixed form: a picture with
        // days and hours gives "yyyy-MM-dd HH:mm:ss". One with neither falls through to the date.
        const bool has_date = f.contains(QLatin1Char('y')) || f.contains(QLatin1Char('d'));
        const bool has_time = f.contains(QLatin1Char('H')) || f.contains(QLatin1Char('h'));
        if (has_date && has_time)
            return edit->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (has_time)
            return edit->time().toString(QStringLiteral("HH:mm:ss"));
        return edit->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return QString::number(spin->value());
    if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w))
        return dw_format::general(dspin->value());
    if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        return text->toPlainText();
    // Masked numbers arrive here too: they use a time field without a format, which time_of()
    // passes over.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    return QString();
}
