/*
 * Shows the rows of a data object as a scrolling widget, with one live edit field laid over the
 * current row and column. Mouse and key handlers turn input into row and field moves. Before such
 * a move, accepttext() passes typed text through itemchanged() into the row, and a refusal stops
 * the move. The state behind this is top_ and xoffset_ for the scroll position, column_ for the
 * current field (counted from 0, -1 for none) and the row and identity the editor was loaded from.
 * Changes of data or layout arrive at changed(), which refreshes scroll bars, editor and painting
 * in that order, because the editor's place depends on the scroll position.
 */
#include "platform/datawindow/dw_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <optional>

#include "platform/datawindow/dw_editor.h"
#include "platform/datawindow/dw_format.h"
#include "platform/datawindow/virtual_key.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/pictures.h"

namespace {

// Stored colours, with the runtime's system colours; nothing for transparent.
std::optional<QColor> colour_of(const QString& text, const QPalette& palette) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // Text that isn't a whole number, empty text included, gives no colour, and the caller then
    // uses its own default.
    if (!ok)
        return std::nullopt;
    // The special values lie above 0xFFFFFF, so they must be picked out before the range check
    // below, which would turn them into no colour.
    switch (v) {
        case 536870912:
            return std::nullopt;
        case 33554432:
            return palette.color(QPalette::WindowText);
        case 67108864:
            return palette.color(QPalette::Button);
        case 134217728:
        case 1073741824:
            return palette.color(QPalette::Window);
        case 1090519039:
            return palette.color(QPalette::Base);
        default:
            break;
    }
    if (v < 0 || v > 0xFFFFFF)
        return std::nullopt;
    return pb_color(long(v));
}

// Reads the text as a decimal number and cuts off the fraction, so "12.7" gives 12. Text that
// isn't a number gives 0, which is also what a missing attribute amounts to.
int to_int(const QString& s) {
    return int(s.trimmed().toDouble());
}

void draw_border(QPainter& p, const QRect& r, int border, const QPalette& pal) {
    if (border == 0)
        return;
    // A one-pixel pen makes drawRect() cover one pixel more than the rectangle's width and height.
    // Taking one off makes a box 100 wide come out exactly 100 wide, inside r.
    const QRect b = r.adjusted(0, 0, -1, -1);
    switch (border) {
        case 5:  // lowered
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(b.topLeft(), b.topRight());
            p.drawLine(b.topLeft(), b.bottomLeft());
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(b.bottomLeft(), b.bottomRight());
            p.drawLine(b.topRight(), b.bottomRight());
            break;
        case 6:  // raised
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(b.topLeft(), b.topRight());
            p.drawLine(b.topLeft(), b.bottomLeft());
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(b.bottomLeft(), b.bottomRight());
            p.drawLine(b.topRight(), b.bottomRight());
            break;
        case 4:  // underline
            p.setPen(pal.color(QPalette::WindowText));
            p.drawLine(b.bottomLeft(), b.bottomRight());
            break;
        default:
            p.setPen(pal.color(QPalette::WindowText));
            p.drawRect(b);
    }
}

// Gives the horizontal part only; paint_item() adds the vertical one. Codes other than 1 and 2,
// and unreadable text, mean left.
Qt::Alignment alignment_of(const QString& a) {
    switch (to_int(a)) {
        case 1:
            return Qt::AlignRight;
        case 2:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

}  // namespace

dw_control::dw_control(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(pb_font());
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent() fills the whole viewport itself, so a fill by Qt beforehand would be wasted.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    // Queued, so the constructor event comes from the event loop, when the object is complete and
    // its owner has had time to connect to the signals. Showing the control, a mouse press, a key
    // press or before_use() brings the event forward.
    QMetaObject::invokeMethod(
        this, [this] { ensure_constructed(); }, Qt::QueuedConnection);
}

dw_control::~dw_control() {
    // The editor goes first, while the viewport it was created on still exists.
    editor_.reset();
}

void dw_control::ensure_constructed() {
    if (constructed_)
        return;
    // Set before the call, so a handler that uses the control and comes back here doesn't raise
    // the event a second time.
    constructed_ = true;
    constructor();
}

void dw_control::before_use() {
    ensure_constructed();
}

// ---- events

void dw_control::constructor() {
    emit event_constructor();
}

// The 0 returned here lets the click go on; mousePressEvent() stops at an answer of 1, before the
// row or field changes.
long dw_control::clicked(int xpos, int ypos, long row, const QString& dwo) {
    emit event_clicked(xpos, ypos, row, dwo);
    return 0;
}

long dw_control::doubleclicked(int xpos, int ypos, long row, const QString& dwo) {
    emit event_doubleclicked(xpos, ypos, row, dwo);
    return 0;
}

// For typed text, accepttext() reads the answer so: 1 refuses it and keeps the user in the field,
// 2 drops it and shows the row's value again, and anything else stores it. For a check box,
// toggle_checkbox() stores only on 0.
long dw_control::itemchanged(long row, const QString& dwo, const QString& data) {
    emit event_itemchanged(row, dwo, data);
    return 0;
}

long dw_control::processenter() {
    emit event_processenter();
    return 0;
}

// An answer of 1 means the key has been dealt with, and neither the control nor the field editor
// acts on it.
long dw_control::key(int keycode, unsigned keyflags) {
    emit event_key(keycode, keyflags);
    return 0;
}

// Scrolls first, since the editor is placed relative to the top row, and raises the signal last,
// so a handler finds the view already on the new row.
void dw_control::rowfocuschanged(long currentrow) {
    ensure_visible(currentrow);
    refresh_editor();
    emit event_rowfocuschanged(currentrow);
}

void dw_control::retrieveend(long rowcount) {
    emit event_retrieveend(rowcount);
}

void dw_control::updateend(long rowsinserted, long rowsupdated, long rowsdeleted) {
    emit event_updateend(rowsinserted, rowsupdated, rowsdeleted);
}

long dw_control::dberror(long sqldbcode, const QString& sqlerrtext, const QString&, dw_buffer, long) {
    emit event_dberror(sqldbcode, sqlerrtext);
    return 0;
}

void dw_control::changed(dw_change what) {
    // A new layout has its own widths, measured again at the next change of the data.
    if (what == dw_change::layout)
        fitted_digits_ = -1;
    if (what == dw_change::data)
        fit_row_numbers();
    // A Modify while the user types (a header click drawing its sort arrow) keeps the field and its text.
    if (what == dw_change::layout) {
        // The new layout may have removed or locked the editor's column. editable() also answers
        // false for an index past the end, so it can be asked before column_ is checked below.
        if (editor_ && !editable(editor_->column()))
            drop_editor();
        if (column_ >= int(dataobject().columns.size()))
            column_ = -1;
    }
    // With redraw off the view is brought up to date once, when redraw comes back on.
    if (!redraw_) {
        view_stale_ = true;
        return;
    }
    // Only a change of the current row scrolls to it. Other changes leave the user's scroll
    // position alone, as far as the rows still reach.
    refresh_view(what == dw_change::current);
}

// A row-number column (a computed getrow()) of a list is made as wide as the largest number it shows,
// its header with it, and what stands to its right moves aside: as a person widens a grid's column.
void dw_control::fit_row_numbers() {
    const dw_object& o = dataobject();
    const long rows = rowcount();
    // Measured once for each count of digits: a list filled row by row would otherwise measure at each row.
    const int digits = rows < 1 ? 0 : int(QString::number(rows).size());
    // Going from 9 to 10 rows measures again, going from 10 to 99 doesn't. After a layout change
    // the stored count is -1, which matches no digit count.
    if (digits == fitted_digits_)
        return;
    fitted_digits_ = digits;
    if (o.presentation == dw_presentation::freeform || rows < 1)
        return;
    QStringList statements;
    for (const auto& number : o.items) {
        if (number.band != dw_band::detail || number.kind != dw_kind::compute ||
            number.attr(QStringLiteral("expression")).simplified().remove(QLatin1Char(' ')).toLower() !=
                QLatin1String("getrow()"))
            continue;
        QFont f = font();
        f.setBold(to_int(number.attr(QStringLiteral("font.weight"))) >= 600);
        // The text stands 2 pixels in from either side.
        // Room for any number of as many digits, whichever digits the font draws widest.
        const QFontMetrics metrics(f);
        int text = 0;
        for (char d = '0'; d <= '9'; ++d)
            text = std::max(text, metrics.horizontalAdvance(QString(digits, QLatin1Char(d))) + 4);
        const int x = to_int(number.attr(QStringLiteral("x")));
        const int width = to_int(number.attr(QStringLiteral("width")));
        // A column that is wide enough stays as it is, so widths only grow here: going back from
        // 1000 rows to 5 doesn't narrow it.
        if (pbx(width) >= text)
            continue;
        // The width is kept in layout units but the text is measured in pixels. Stepping up one
        // unit at a time finds the smallest width that fits after pbx() has rounded, with no
        // inverse conversion needed.
        int wider = width;
        while (pbx(wider) < text)
            ++wider;
        const int more = wider - width;
        // Items of every band are looked at. With a number column at x 10, 100 wide and growing by
        // 30, a header item at x 10 also grows by 30 and an item at x 110 moves to 140, while one
        // at x 60 stays.
        for (const auto& it : o.items) {
            const int at = to_int(it.attr(QStringLiteral("x")));
            if (&it == &number || (it.band == dw_band::header && at == x))
                statements << QStringLiteral("%1.width=%2")
                                  .arg(it.name)
                                  .arg(to_int(it.attr(QStringLiteral("width"))) + more);
            else if (at >= x + width)
                statements << QStringLiteral("%1.x=%2").arg(it.name).arg(at + more);
        }
    }
    // Applied in one go after the loops, so the items aren't altered while they are being read.
    if (!statements.isEmpty())
        modify(statements.join(QLatin1Char(' ')));
    // A layout change reported during modify() sets the count back to -1 in changed(). Storing it
    // again keeps the next data change from measuring once more.
    fitted_digits_ = digits;
}

void dw_control::refresh_view(bool follow_current) {
    const long n = rowcount();
    // After rows have gone, the top row may lie past the end. It is drawn back to the last row, or
    // to 1 when there are none.
    if (top_ > std::max(1L, n))
        top_ = std::max(1L, n);
    update_scrollbars();
    if (follow_current)
        ensure_visible(getrow());
    refresh_editor();
    viewport()->update();
}

// ---- fields and the editor

bool dw_control::editable(int column) const {
    const dw_object& o = dataobject();
    if (column < 0 || column >= int(o.columns.size()))
        return false;
    if (o.attr(QStringLiteral("readonly")) == QLatin1String("yes") || !isEnabled())
        return false;
    if (o.columns[column].tab <= 0)
        return false;
    const int item = o.item_of_column(column);
    return item >= 0 &&
           o.items[item].attr(QStringLiteral("visible"), QStringLiteral("1")) != QLatin1String("0");
}

std::vector<int> dw_control::tab_columns() const {
    std::vector<int> cols;
    for (int c = 0; c < int(dataobject().columns.size()); ++c)
        if (editable(c))
            cols.push_back(c);
    // Columns with the same tab number keep their column order: tab numbers 20, 10, 10 for columns
    // 0, 1, 2 give the order 1, 2, 0.
    std::stable_sort(cols.begin(), cols.end(),
                     [&](int a, int b) { return dataobject().columns[a].tab < dataobject().columns[b].tab; });
    return cols;
}

void dw_control::drop_editor() {
    if (!editor_)
        return;
    // Asked before the editor is destroyed. The focus then returns to the control, so the keyboard
    // goes on working here instead of being lost with the field.
    const bool had_focus = editor_->widget() && editor_->widget()->hasFocus();
    editor_.reset();
    editor_row_ = 0;
    editor_identity_ = 0;
    if (had_focus)
        setFocus(Qt::OtherFocusReason);
}

// Brings the editor in line with the current row and column: creates, reloads, moves or drops it.
// It can be called after any change, since text being typed survives as long as the row and the
// column stay the same.
void dw_control::refresh_editor() {
    // While accepttext() waits for itemchanged(), a handler may change data or the current row.
    // Leaving the editor alone keeps the object accepttext() is working with alive.
    if (accepting_)
        return;
    const long row = getrow();
    if (column_ < 0 && row > 0) {
        const auto cols = tab_columns();
        if (!cols.empty())
            column_ = cols.front();
    }
    const dw_object& o = dataobject();
    // Check boxes get no editor: paint_item() draws them and toggle_checkbox() changes them.
    const bool wanted =
        row > 0 && editable(column_) && o.columns[column_].edit.style != dw_edit_style::checkbox;
    if (!wanted) {
        drop_editor();
        return;
    }
    // Taken before drop_editor() can move the focus. The new field gets the focus only if the
    // control or its old field had it, so a refresh caused by program code doesn't pull the
    // keyboard away from another widget.
    const bool focused = hasFocus() || (editor_ && editor_->widget() && editor_->widget()->hasFocus());
    if (!editor_ || editor_->column() != column_) {
        drop_editor();
        editor_ = std::make_unique<dw_editor>(o.columns[column_], column_, getchild(o.columns[column_].name),
                                              viewport());
        editor_->widget()->installEventFilter(this);
        // A pick is an edit of its own: it goes into the row at once, not at the next Tab.
        editor_->on_pick([this] { accepttext(); });
    }
    // The row number alone isn't enough: after an insert, a delete or a sort, the same number can
    // belong to another row. The identity shows that, and the text typed for the old row isn't
    // carried over to the new one.
    quint32 identity = row_at(row)->identity();
    if (editor_row_ != row || editor_identity_ != identity || !editor_->dirty()) {
        editor_->load(getitem(row, column_ + 1));
        editor_row_ = row;
        editor_identity_ = identity;
    }
    QWidget* w = editor_->widget();
    // A field wider than the visible area ends at its edge, so a drop-down's arrow stays in sight.
    const int item = o.item_of_column(column_);
    QRect r = item_rect(item, row);
    // The field's border stays in sight around the edit, so the field being typed in shows its box.
    if (const int border = border_of(item, row); border == 4)
        r.adjust(0, 0, 0, -1);
    else if (border != 0)
        r.adjust(1, 1, -1, -1);
    if (r.left() < viewport()->width())
        r.setRight(std::min(r.right(), viewport()->width() - 1));
    w->setGeometry(r);
    w->show();
    if (focused)
        w->setFocus(Qt::OtherFocusReason);
}

// Moves typed text into its row. Returns 1 when the text was taken or there was nothing to take,
// and -1 when it was refused; callers that want to leave the field must stay on anything but 1.
int dw_control::accepttext() {
    if (!editor_ || accepting_ || !editor_->dirty())
        return 1;
    // The row the text was typed for, which needn't be the current row any more.
    const long row = editor_row_;
    const int col = editor_->column();
    // The row has been deleted or moved since the text was loaded. The text has nowhere to go, and
    // this mustn't block the user, so it counts as success.
    if (row < 1 || row > rowcount() || row_at(row)->identity() != editor_identity_)
        return 1;
    if (editor_->refuse_typed()) {
        // The field shows the row's value again, ready to be typed over.
        editor_->load(getitem(row, col + 1));
        editor_->widget()->setFocus(Qt::OtherFocusReason);
        editor_->select_all();
        return -1;
    }
    const QString data = editor_->data();
    // Held during the handler alone: it stops refresh_editor() and makes a nested accepttext()
    // return 1 at once, so the handler can't raise itemchanged() again for the same text.
    accepting_ = true;
    const long answer = itemchanged(row, dataobject().columns[col].name, data);
    accepting_ = false;
    if (answer == 1) {
        // Refused: the field shows what was refused, and typing again replaces it.
        if (editor_)
            editor_->select_all();
        return -1;
    }
    // On 2 nothing is stored, and the load below puts the row's own value back into the field.
    if (answer != 2 && !commit_data(row, col, data))
        return -1;
    // The editor is checked again because storing the value can lead to a refresh that drops it.
    // Loading the field from the row shows the value as it was stored.
    if (editor_)
        editor_->load(getitem(row, col + 1));
    return 1;
}

bool dw_control::commit_data(long row, int column, const QString& data) {
    const dw_type kind = dataobject().columns[column].kind();
    // Clearing a number or date field stores null, not zero or an empty string. In a text column
    // the empty string is kept as a value.
    const QVariant value = data.isEmpty() && kind != dw_type::text ? QVariant() : QVariant(data);
    if (setitem(row, column + 1, value) == 1)
        return true;
    messagebox(QStringLiteral("提示"), QStringLiteral("输入的数据不正确,请重新输入!"), mb_icon::exclamation);
    if (editor_) {
        editor_->widget()->setFocus(Qt::OtherFocusReason);
        editor_->select_all();
    }
    return false;
}

// Switches a check box between its on and off values, by the same steps as typed text:
// itemchanged() is asked first and commit_data() stores.
bool dw_control::toggle_checkbox(long row, int column) {
    const auto& e = dataobject().columns[column].edit;
    const QVariant current = getitem(row, column + 1);
    // Both sides are compared in their general text form, as in paint_item(), so the click and the
    // drawn mark agree. A value that is neither on nor off, such as a null, counts as off, and the
    // first toggle turns it on.
    const bool on = dw_format::general(current) == dw_format::general(e.on);
    const QString data = dw_format::general(on ? e.off : e.on);
    if (itemchanged(row, dataobject().columns[column].name, data) != 0)
        return false;
    return commit_data(row, column, data);
}

int dw_control::setcolumn(int column) {
    use();
    if (column < 1 || column > int(dataobject().columns.size()))
        return -1;
    // Leaving another column first accepts its text, and a refusal keeps the user there. Naming
    // the current column again leaves the typed text pending.
    if (column - 1 != column_ && accepttext() != 1)
        return -1;
    column_ = column - 1;
    refresh_editor();
    viewport()->update();
    return 1;
}

int dw_control::setcolumn(const QString& column) {
    const int c = column_index(column);
    return c < 0 ? -1 : setcolumn(c + 1);
}

int dw_control::getcolumn() const {
    // Callers count columns from 1, so 0 means that no column is current.
    return column_ + 1;
}

QString dw_control::getcolumnname() const {
    return column_ >= 0 ? dataobject().columns[column_].name : QString();
}

// Gives the text as it stands in the field, including what hasn't been accepted yet; empty when no
// field is open.
QString dw_control::gettext() const {
    return editor_ ? editor_->data() : QString();
}

// Moves to the next or previous field in tab order, wrapping into the neighbouring row. With tab
// order 2, 0, 3 and five rows, next from column 3 in row 4 goes to column 2 in row 5; from column
// 3 in row 5 it returns false, which tells focusNextPrevChild() to leave the control.
bool dw_control::move_field(bool next) {
    const auto cols = tab_columns();
    if (cols.empty() || rowcount() == 0)
        return false;
    const auto at = std::find(cols.begin(), cols.end(), column_);
    long row = getrow();
    int target;
    // The current column isn't in the tab order, or there is none: enter at the near end of the
    // same row.
    if (at == cols.end()) {
        target = next ? cols.front() : cols.back();
    } else if (next) {
        if (at + 1 != cols.end()) {
            target = *(at + 1);
        } else if (row < rowcount()) {
            target = cols.front();
            ++row;
        } else {
            return false;
        }
    } else {
        if (at != cols.begin()) {
            target = *(at - 1);
        } else if (row > 1) {
            target = cols.back();
            --row;
        } else {
            return false;
        }
    }
    // Returns true although nothing moved: false would let the focus leave the control with the
    // refused text still in the field.
    if (accepttext() != 1)
        return true;
    // Set before the row changes, so the refresh that comes with the new row opens the target
    // field directly and not the old one.
    column_ = target;
    if (row != getrow())
        scrolltorow(row);
    else
        refresh_editor();
    viewport()->update();
    return true;
}

// ---- scrolling

long dw_control::scrollnextrow() {
    scrolltorow(getrow() + 1);
    return getrow();
}

long dw_control::scrollpriorrow() {
    scrolltorow(std::max(1L, getrow() - 1));
    return getrow();
}

long dw_control::scrollnextpage() {
    scrolltorow(getrow() + visible_rows());
    return getrow();
}

long dw_control::scrollpriorpage() {
    scrolltorow(std::max(1L, getrow() - visible_rows()));
    return getrow();
}

// A plain switch, not a counter: one call with true ends the pause, however often false was set.
// Changes noted meanwhile are caught up here in one refresh that also scrolls to the current row.
int dw_control::setredraw(bool on) {
    redraw_ = on;
    viewport()->setUpdatesEnabled(on);
    if (on && view_stale_) {
        view_stale_ = false;
        refresh_view(true);
    } else if (on) {
        viewport()->update();
    }
    return 1;
}

int dw_control::setrowfocusindicator(dw_row_focus indicator) {
    indicator_ = indicator;
    viewport()->update();
    return 1;
}

int dw_control::band_height(dw_band band) const {
    const dw_object& o = dataobject();
    switch (band) {
        case dw_band::header:
            return pby(to_int(o.attr(QStringLiteral("header.height"))));
        case dw_band::detail:
            // At least one pixel, because visible_rows(), hit_test() and update_scrollbars()
            // divide by this height.
            return std::max(1, pby(to_int(o.attr(QStringLiteral("detail.height")))));
        case dw_band::summary:
            return pby(to_int(o.attr(QStringLiteral("summary.height"))));
        case dw_band::footer:
            return pby(to_int(o.attr(QStringLiteral("footer.height"))));
        default:
            return 0;
    }
}

int dw_control::visible_rows() const {
    const int h = viewport()->height() - band_height(dw_band::header) - band_height(dw_band::footer);
    // Counts whole rows: 300 pixels less a header of 20 leave 280, and at 25 a row that is 11. It
    // is at least 1, so paging moves on even in a very low window.
    return std::max(1, h / band_height(dw_band::detail));
}

// The right edge of the furthest item in pixels, in any band and whether visible or not. It sets
// the range of the horizontal scroll bar.
int dw_control::content_width() const {
    int w = 0;
    const dw_object& o = dataobject();
    for (size_t i = 0; i < o.items.size(); ++i)
        w = std::max(w, pbx(to_int(o.items[i].attr(QStringLiteral("x"))) +
                            to_int(o.items[i].attr(QStringLiteral("width")))));
    return w;
}

// Scrolls as little as possible to show the row whole. With 11 rows shown from row 1, asking for
// row 15 makes row 5 the top one, so row 15 stands last.
void dw_control::ensure_visible(long row) {
    if (row < 1)
        return;
    const int shown = visible_rows();
    if (row < top_)
        top_ = row;
    else if (row >= top_ + shown)
        top_ = row - shown + 1;
    update_scrollbars();
}

// The scroll bars' own signals stay connected: the area shows and hides them by their range. Each bar is
// judged on the area the control would have without the bars, so that two bars shown once (a narrow
// moment while the window was laid out) don't keep each other on screen when the rows and columns fit.
void dw_control::update_scrollbars() {
    // Kept aside because setting a range can change a bar's value, which calls scrollContentsBy()
    // and overwrites top_ and xoffset_ halfway through.
    const long top = top_;
    const int left = xoffset_;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const QSize whole = maximumViewportSize();
    const int bar_width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    const int bands = band_height(dw_band::header) + band_height(dw_band::footer);
    const auto rows_in = [&](int height) {
        return std::max(1, (height - bands) / band_height(dw_band::detail));
    };
    bool tall = rowcount() > rows_in(whole.height());
    // Each bar takes space from the other. In an area of 300 by 200 with bars of 16, bands of 20
    // and rows of 20, nine rows just fit; content 320 wide needs the lower bar, which leaves room
    // for eight, so the side bar is needed too.
    const bool wide = content_width() > whole.width() - (tall ? bar_width : 0);
    if (wide && !tall)
        tall = rowcount() > rows_in(whole.height() - bar_width);
    const int view_width = whole.width() - (tall ? bar_width : 0);
    const int shown = rows_in(whole.height() - (wide ? bar_width : 0));
    // The bar counts hidden rows from 0 while top_ counts from 1. Ten rows with four shown give a
    // range of 0 to 6, so the top row can be at most 7, with rows 7 to 10 in view.
    v->setRange(0, int(std::max(0L, rowcount() - shown)));
    v->setPageStep(shown);
    v->setValue(int(top - 1));
    h->setRange(0, std::max(0, content_width() - view_width));
    h->setPageStep(view_width);
    h->setValue(std::min(left, h->maximum()));
    // Read back from the bars, which hold their values within the range, so top_ can't stay beyond
    // the last full page.
    top_ = v->value() + 1;
    xoffset_ = h->value();
}

// Takes the position from the bars and repaints everything instead of shifting pixels, because the
// header and footer stay in place while the rows move. The editor is a real widget and has to be
// moved along.
void dw_control::scrollContentsBy(int, int) {
    top_ = verticalScrollBar()->value() + 1;
    xoffset_ = horizontalScrollBar()->value();
    refresh_editor();
    viewport()->update();
}

void dw_control::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    update_scrollbars();
    refresh_editor();
}

void dw_control::showEvent(QShowEvent* e) {
    // Before the first measuring, so that a layout or data set up in the constructor event is
    // already counted.
    ensure_constructed();
    QAbstractScrollArea::showEvent(e);
    update_scrollbars();
    refresh_editor();
}

void dw_control::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // The open field takes the keyboard as soon as the control gets it, so the user can type at
    // once.
    if (editor_ && editor_->widget())
        editor_->widget()->setFocus(e->reason());
}

QSize dw_control::sizeHint() const {
    // Room for the rows there are, but for at least one and at most ten.
    const int rows = int(std::clamp(rowcount(), 1L, 10L));
    return QSize(std::max(120, content_width()) + 2 * frameWidth(),
                 band_height(dw_band::header) + rows * band_height(dw_band::detail) + 2 * frameWidth());
}

// ---- geometry and hits

QRect dw_control::item_rect(int item, long row) const {
    const dw_object& o = dataobject();
    const auto& it = o.items[item];
    int origin = 0;
    switch (it.band) {
        case dw_band::detail:
            origin = band_height(dw_band::header) + int(row - top_) * band_height(dw_band::detail);
            break;
        case dw_band::footer:
            origin = viewport()->height() - band_height(dw_band::footer);
            break;
        case dw_band::summary:
            // The summary follows the last row: with five rows and row 3 on top, three rows lie
            // above it.
            origin = band_height(dw_band::header) + int(rowcount() - top_ + 1) * band_height(dw_band::detail);
            break;
        default:
            // The header and the foreground count from the top edge and don't scroll vertically;
            // the horizontal offset below still applies to them.
            origin = 0;
    }
    const int x = to_int(item_attr(item, QStringLiteral("x"), row));
    const int y = to_int(item_attr(item, QStringLiteral("y"), row));
    const int w = to_int(item_attr(item, QStringLiteral("width"), row));
    const int h = to_int(item_attr(item, QStringLiteral("height"), row));
    return QRect(pbx(x) - xoffset_, origin + pby(y), pbx(w), pby(h));
}

dw_control::hit dw_control::hit_test(const QPoint& p) const {
    const dw_object& o = dataobject();
    const int header = band_height(dw_band::header);
    const int detail = band_height(dw_band::detail);
    hit h;
    if (p.y() >= header) {
        const long row = top_ + (p.y() - header) / detail;
        // Row 0 stands for a point in the header or below the last row, and callers test for it
        // before they touch a row.
        h.row = row <= rowcount() ? row : 0;
    }
    auto visible = [&](int i, long row) {
        return item_attr(i, QStringLiteral("visible"), row) != QLatin1String("0");
    };
    // Runs backwards because later items are painted over earlier ones, so the topmost is found
    // first. The foreground is tried before the bands since it is painted last.
    for (int i = int(o.items.size()) - 1; i >= 0; --i)
        if (o.items[i].band == dw_band::foreground && visible(i, h.row) && item_rect(i, h.row).contains(p)) {
            h.item = i;
            return h;
        }
    const dw_band band = p.y() < header ? dw_band::header : dw_band::detail;
    if (band == dw_band::detail && h.row == 0)
        return h;
    for (int i = int(o.items.size()) - 1; i >= 0; --i)
        if (o.items[i].band == band && visible(i, h.row) && item_rect(i, h.row).contains(p)) {
            h.item = i;
            break;
        }
    return h;
}

QString dw_control::hit_name(const hit& h) const {
    return h.item >= 0 ? dataobject().items[h.item].name : QStringLiteral("datawindow");
}

// ---- mouse and keys

void dw_control::mousePressEvent(QMouseEvent* e) {
    ensure_constructed();
    if (e->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(e);
    // Comes first, because refresh_editor() puts the keyboard into the clicked field only when the
    // focus is already in this control.
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    const hit h = hit_test(pos);
    // Events carry positions in layout units, 32 to 7 pixels across and 4 to 1 down: a click at
    // pixel 70, 25 is reported as 320, 100. Across, the scrolled-off part is added; down, the
    // position counts from the top of the view.
    const int xpos = (pos.x() + xoffset_) * 32 / 7;
    const int ypos = pos.y() * 4;
    if (clicked(xpos, ypos, h.row, hit_name(h)) == 1 || h.row < 1)
        return;
    // The text goes into the old row before the row changes. If it is refused, the click is over
    // and the user stays in the field.
    if (h.row != getrow()) {
        if (accepttext() != 1)
            return;
        setrow(h.row);
    }
    const dw_object& o = dataobject();
    const int col =
        h.item >= 0 && o.items[h.item].kind == dw_kind::column ? column_index(o.items[h.item].name) : -1;
    if (col < 0 || !editable(col))
        return;
    // A click elsewhere in the same row reaches this check without having passed the one above.
    // After a row change there is normally nothing left to accept.
    if (col != column_) {
        if (accepttext() != 1)
            return;
        column_ = col;
    }
    if (o.columns[col].edit.style == dw_edit_style::checkbox)
        toggle_checkbox(h.row, col);
    refresh_editor();
    // Passes the press on in the field's own coordinates, because the mouse event went to the
    // viewport, before the field was open at this place.
    if (editor_ && editor_->widget())
        editor_->click_at(editor_->widget()->mapFrom(viewport(), pos));
    viewport()->update();
}

void dw_control::mouseDoubleClickEvent(QMouseEvent* e) {
    ensure_constructed();
    const QPoint pos = e->position().toPoint();
    const hit h = hit_test(pos);
    // Only raises the event: the first press of the double click has already chosen the row and
    // field.
    doubleclicked((pos.x() + xoffset_) * 32 / 7, pos.y() * 4, h.row, hit_name(h));
}

// Acts on a key for the control or its field. True means the key is used up; false lets it go on,
// to the edit when called from the filter or to the base class otherwise. With raise_key false,
// key() isn't raised a second time for a key coming up from the editor.
bool dw_control::handle_key(QKeyEvent* e, bool from_editor, bool raise_key) {
    const int vk = virtual_key(e->key());
    if (raise_key && vk && key(vk, key_flags(e->modifiers())) == 1)
        return true;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // An edit that uses Enter itself keeps it; Ctrl+Enter still accepts the text and goes
            // to the next row.
            if (from_editor && editor_->takes_enter() && !ctrl)
                return false;
            if (processenter() == 1)
                return true;
            // On the last row, Enter accepts the text and stays there.
            if (accepttext() != 1)
                return true;
            if (getrow() < rowcount())
                scrolltorow(getrow() + 1);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // An edit that uses the arrows itself keeps them; otherwise they change rows, at the
            // first and last row just accepting the text.
            if (from_editor && editor_->takes_arrows())
                return false;
            if (accepttext() != 1)
                return true;
            if (e->key() == Qt::Key_Up && getrow() > 1)
                scrolltorow(getrow() - 1);
            if (e->key() == Qt::Key_Down && getrow() < rowcount())
                scrolltorow(getrow() + 1);
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (accepttext() != 1)
                return true;
            if (e->key() == Qt::Key_PageUp)
                scrollpriorpage();
            else
                scrollnextpage();
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            // In a field, Home and End belong to the text, and with Ctrl they go to the first or
            // last row. When the control itself has the focus, they do so without Ctrl as well.
            if (from_editor && !ctrl)
                return false;
            if (accepttext() != 1)
                return true;
            scrolltorow(e->key() == Qt::Key_Home ? 1 : rowcount());
            return true;
        case Qt::Key_Space:
            // A check box has no editor, so the control has the focus and gets the space bar
            // itself. In an open field, a space is text.
            if (from_editor || !editable(column_) ||
                dataobject().columns[column_].edit.style != dw_edit_style::checkbox || getrow() < 1)
                return false;
            toggle_checkbox(getrow(), column_);
            return true;
        default:
            return false;
    }
}

void dw_control::keyPressEvent(QKeyEvent* e) {
    ensure_constructed();
    // A key the field editor ignored comes on here after its filter has already raised key().
    const bool via_editor = editor_ && editor_->widget() && editor_->widget()->hasFocus();
    if (handle_key(e, false, !via_editor)) {
        e->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

bool dw_control::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Caught here because QWidget::event() turns Tab into a focus move before keyPressEvent()
        // would see it. Unless key() answers 1, the base class goes on to focusNextPrevChild().
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            key(9, key_flags(k->modifiers())) == 1)
            return true;
    }
    return QAbstractScrollArea::event(e);
}

bool dw_control::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && editor_ && watched == editor_->widget()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab belongs to the DataWindow, also where the edit would use it itself (time sections).
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // Shift+Tab can arrive as Backtab or as Tab with Shift held, and both go backwards.
            // The key is used up even when there is nowhere to go, so the edit never gets it.
            if (key(9, key_flags(k->modifiers())) != 1)
                focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        return handle_key(k, true);
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

bool dw_control::focusNextPrevChild(bool next) {
    if (move_field(next))
        return true;
    // Leaving the last field also accepts its text. True on a refusal tells Qt that the focus move
    // has been handled, so it stays here.
    if (accepttext() != 1)
        return true;
    // The next widget after (or before) the control itself, not after the field inside it.
    for (QWidget* w = next ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // Skips the control's own children, such as the open field and the scroll bars, which
        // would lead straight back in, and widgets of other windows in the chain.
        if (isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window())) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

// ---- painting

QPixmap dw_control::picture(const QString& filename) {
    auto it = pictures_.find(filename);
    if (it != pictures_.end())
        return it.value();
    const QPixmap pm = pictures::load(filename);
    // A picture that couldn't be loaded is kept too, so a missing file is looked for once and not
    // at each repaint.
    pictures_.insert(filename, pm);
    return pm;
}

// Shared by paint_item() and refresh_editor(): the edit is made smaller by the border found here,
// so the two must agree.
int dw_control::border_of(int item, long row) const {
    const dw_object& o = dataobject();
    const auto& it = o.items[item];
    const int border = to_int(item_attr(item, QStringLiteral("border"), row));
    const int col = it.kind == dw_kind::column ? column_index(it.name) : -1;
    // A field the user can type into looks like one unless the object says otherwise.
    if (border == 0 && col >= 0 && editable(col) && it.band == dw_band::detail &&
        o.presentation == dw_presentation::freeform &&
        item_attr(item, QStringLiteral("background.mode"), row) != QLatin1String("1"))
        return 5;
    return border;
}

// Paints one item from back to front: background, content, then the border over both. A row of 0
// is used for header items.
void dw_control::paint_item(QPainter& p, int item, long row, const QRect& r) {
    const dw_object& o = dataobject();
    const auto& it = o.items[item];
    const QPalette& pal = palette();
    const int col = it.kind == dw_kind::column ? column_index(it.name) : -1;
    const bool field = col >= 0 && editable(col) && it.band == dw_band::detail;
    const QString mode = item_attr(item, QStringLiteral("background.mode"), row);
    const int border = border_of(item, row);
    if (mode != QLatin1String("1")) {
        std::optional<QColor> bg = colour_of(item_attr(item, QStringLiteral("background.color"), row), pal);
        // A field the user can type into looks like one unless the object says otherwise.
        if (!bg && field && o.presentation == dw_presentation::freeform)
            bg = pal.color(QPalette::Base);
        if (bg)
            p.fillRect(r, *bg);
    }

    QFont f = font();
    const int weight = to_int(item_attr(item, QStringLiteral("font.weight"), row));
    if (weight >= 600)
        f.setBold(true);
    p.setFont(f);
    const bool selected = it.band == dw_band::detail && isselected(row);
    QColor text = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
    // In a selected row the highlight's text colour wins over the item's own, which might not be
    // readable on the highlight.
    if (!selected)
        if (auto c = colour_of(item_attr(item, QStringLiteral("color"), row), pal))
            text = *c;
    p.setPen(text);

    const QRect inner = r.adjusted(2, 0, -2, 0);
    switch (it.kind) {
        case dw_kind::column:
            if (col >= 0 && o.columns[col].edit.style == dw_edit_style::checkbox) {
                const auto& e = o.columns[col].edit;
                QStyleOptionButton opt;
                const int side = std::min(r.height(), 16);
                opt.rect = QRect(r.x() + 2, r.y() + (r.height() - side) / 2, side, side);
                const bool on = dw_format::general(item_value(row, item)) == dw_format::general(e.on);
                opt.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
                style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
                p.setPen(text);
                p.drawText(inner.adjusted(side + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           e.checkbox_text);
                if (col == column_ && row == getrow() && hasFocus()) {
                    QStyleOptionFocusRect focus;
                    focus.rect = r;
                    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
                }
                break;
            }
            [[fallthrough]];
        case dw_kind::compute:
        case dw_kind::text: {
            const QString s = item_text(row, item);
            const Qt::Alignment a = alignment_of(item_attr(item, QStringLiteral("alignment"), row));
            // Text wraps only when the box is higher than two lines. With a font 15 pixels high, a
            // box of 40 wraps from the top, while one of 30 shows a single centred line, cut with
            // an ellipsis if too long.
            const bool tall = r.height() > 2 * QFontMetrics(f).height();
            if (tall)
                p.drawText(inner, a | Qt::AlignTop | Qt::TextWordWrap, s);
            else
                p.drawText(inner, a | Qt::AlignVCenter,
                           QFontMetrics(f).elidedText(s, Qt::ElideRight, inner.width()));
            break;
        }
        case dw_kind::bitmap: {
            const QPixmap pm = picture(item_attr(item, QStringLiteral("filename"), row));
            // The picture is stretched to the item's box, whatever its own proportions.
            if (!pm.isNull())
                p.drawPixmap(r, pm);
            break;
        }
        case dw_kind::groupbox: {
            const QString caption = item_text(row, item);
            const int th = QFontMetrics(f).height();
            p.setPen(pal.color(QPalette::Mid));
            // The frame starts half a line down, so its top edge runs through the middle of the
            // caption. The fill below then breaks the line behind the text.
            p.drawRect(r.adjusted(0, th / 2, -1, -1));
            if (!caption.isEmpty()) {
                const QRect cr(r.x() + 8, r.y(), QFontMetrics(f).horizontalAdvance(caption) + 4, th);
                p.fillRect(cr, pal.color(QPalette::Window));
                p.setPen(text);
                p.drawText(cr, Qt::AlignCenter, caption);
            }
            break;
        }
        case dw_kind::line:
            break;
    }
    draw_border(p, r, border, pal);
}

void dw_control::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    const QRect area = viewport()->rect();
    const dw_object& o = dataobject();
    p.fillRect(area,
               colour_of(object_attr(QStringLiteral("color"), 0), pal).value_or(pal.color(QPalette::Base)));
    const int header = band_height(dw_band::header);
    const int detail = band_height(dw_band::detail);
    const bool grid = o.presentation == dw_presentation::grid;
    const long n = rowcount();
    // One row more than fits whole, so the strip at the bottom shows the start of the next row.
    // With row 1 on top and 11 whole rows, rows 1 to 12 are painted.
    const long last = std::min(n, top_ + visible_rows());
    for (long row = top_; row <= last; ++row) {
        const QRect band(0, header + int(row - top_) * detail, area.width(), detail);
        // The colour is asked for row by row, so rows can differ. The selection is laid over it,
        // and the items come on top of both.
        if (auto c = colour_of(object_attr(QStringLiteral("detail.color"), row), pal))
            p.fillRect(band, *c);
        if (isselected(row))
            p.fillRect(band, pal.color(QPalette::Highlight));
        for (int i = 0; i < int(o.items.size()); ++i)
            if (o.items[i].band == dw_band::detail &&
                item_attr(i, QStringLiteral("visible"), row) != QLatin1String("0"))
                paint_item(p, i, row, item_rect(i, row));
        if (grid) {
            p.setPen(pal.color(QPalette::Midlight));
            p.drawLine(band.bottomLeft(), band.bottomRight());
        }
        if (indicator_ != dw_row_focus::off && row == getrow()) {
            p.setPen(pal.color(QPalette::WindowText));
            if (indicator_ == dw_row_focus::hand)
                p.drawText(QRect(0, band.y(), 14, band.height()), Qt::AlignCenter, QStringLiteral("☞"));
            else
                p.drawRect(band.adjusted(0, 0, -1, -1));
        }
    }
    if (header > 0) {
        const QRect band(0, 0, area.width(), header);
        std::optional<QColor> c = colour_of(object_attr(QStringLiteral("header.color"), 0), pal);
        if (!c && grid)
            c = pal.color(QPalette::Button);
        // Filled after the rows and with a solid colour, so nothing a detail item draws above its
        // row shows through the header.
        p.fillRect(band, c.value_or(pal.color(QPalette::Base)));
        for (int i = 0; i < int(o.items.size()); ++i)
            if (o.items[i].band == dw_band::header &&
                item_attr(i, QStringLiteral("visible"), 0) != QLatin1String("0")) {
                const QRect r = item_rect(i, 0);
                paint_item(p, i, 0, r);
                if (grid)
                    draw_border(p, r, 6, pal);
            }
    }
    // Foreground and footer items belong to no row of their own and show the values of the current
    // one. They come last and so lie over the rows and the header.
    const long current = getrow();
    for (int i = 0; i < int(o.items.size()); ++i)
        if ((o.items[i].band == dw_band::foreground || o.items[i].band == dw_band::footer) &&
            item_attr(i, QStringLiteral("visible"), current) != QLatin1String("0"))
            paint_item(p, i, current, item_rect(i, current));
}
