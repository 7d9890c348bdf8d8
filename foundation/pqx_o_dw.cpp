/*
 * Adds the program's common list behaviour to dw_control, mostly by reading and changing the
 * DataWindow object through describe and modify strings. The overridden events call the base class
 * first and then hand over to the ue_ handlers or the of_ methods. A header sort is state kept
 * across events: header_sort saves the list's own sort in own_sort_ and draws an arrow, and
 * retrievestart undoes both before fresh rows arrive. Highlighting goes through of_selectrow,
 * which works from the current row.
 */
#include "foundation/pqx_o_dw.h"

#include "foundation/control_keys.h"
#include "foundation/pqx_w_dberror.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"

namespace {

const char* const row_colours_attribute = "DataWindow.Detail.Color";

// The stored SELECT with `condition` joined to its WHERE clause, in front of ORDER BY or GROUP BY.
QString with_condition(const QString& select, const QString& condition) {
    const QString wrapped = QStringLiteral("  (") + condition + QStringLiteral(")  ");
    const QString lower = select.toLower();
    const qsizetype order = lower.indexOf(QLatin1String(" order by"));
    const qsizetype group = lower.indexOf(QLatin1String(" group by"));
    // With both keywords present the earlier one is the cut; with one, max picks it over the
    // other's -1; with none the cut stays -1. "SELECT a FROM t ORDER BY a" is cut at 15, and the
    // condition a > 1 lands between t and ORDER BY.
    const qsizetype cut = order >= 0 && group >= 0 ? std::min(order, group) : std::max(order, group);
    // The blank in front of the keyword ends the head and starts the tail.
    QString head = cut >= 0 ? select.left(cut + 1) : select;
    const QString tail = cut >= 0 ? select.mid(cut) : QString();
    const qsizetype where = head.toLower().indexOf(QLatin1String(" where "));
    if (where < 0)
        return head + QStringLiteral(" WHERE ") + wrapped + tail;
    // The 7 is the length of " where " with its two blanks.
    head.replace(where, 7, QStringLiteral(" WHERE "));
    return head + QStringLiteral(" and ") + wrapped + tail;
}

// A statement as the double-quoted value of a Modify.
QString quoted_for_modify(const QString& statement) {
    QString s = statement;
    // A tilde escapes a quote inside a Modify string; a bare one would end the value early.
    s.replace(QLatin1Char('"'), QLatin1String("~\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

}  // namespace

pqx_o_dw::pqx_o_dw(QWidget* parent) : dw_control(parent) {
    resize(pbx(686), pby(400));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// Leaves the control read-only, so a class meant for input must call of_setreadonly(false) after
// this one, as bc_o_ddlb does.
void pqx_o_dw::constructor() {
    dw_control::constructor();
    settransobject(sqlca());
    of_setreadonly(true);
    if (ib_showcursor)
        setrowfocusindicator(dw_row_focus::hand);
    // Set before the first colouring, because colour_rows does nothing until then, even when a
    // layout change calls it.
    constructed_ = true;
    colour_rows();
}

void pqx_o_dw::colour_rows() {
    // An object that already holds the expression is left alone, so repeated layout changes don't
    // set it again.
    if (!constructed_ || !ib_rowcolor ||
        describe(QString::fromLatin1(row_colours_attribute)).contains(QLatin1String("mod(getrow(),2)")))
        return;
    // The part after the tab is worked out per row: row 2 gives 0 and the grey, row 3 gives 1 and
    // white.
    modify(QString::fromLatin1(row_colours_attribute) +
           QStringLiteral("= '536870912\tif(mod(getrow(),2)=0,rgb(236,236,230),rgb(255,255,255))'"));
}

void pqx_o_dw::changed(dw_change what) {
    dw_control::changed(what);
    // A data object given after the constructor keeps the alternating rows the switch asks for.
    if (what == dw_change::layout)
        colour_rows();
}

void pqx_o_dw::ue_retrieve() {
    emit event_ue_retrieve();
}

long pqx_o_dw::ue_keyenter() {
    if (!ib_entertab)
        return 0;
    press_tab(this);
    return 1;
}

long pqx_o_dw::ue_keydown(int key, uint keyflags) {
    // The window's answer isn't used; 0 lets the control handle the key as well.
    trigger_event(of_getparentwin(), "key", key, keyflags);
    return 0;
}

bool pqx_o_dw::of_update() {
    // The false keeps the change flags, so after a rollback the rows still count as changed and
    // can be saved again.
    return update(true, false) == 1;
}

void pqx_o_dw::of_resetupdate() {
    resetupdate();
}

int pqx_o_dw::of_setreadonly(const nbool& ab_readonly) {
    const bool on = ab_readonly.value_or(false);
    const QString answer = modify(on ? QStringLiteral("DataWindow.ReadOnly = yes ")
                                     : QStringLiteral("DataWindow.ReadOnly = no "));
    // Modify answers an empty string on success and an error text otherwise.
    if (!answer.isEmpty())
        return -1;
    setFocus();
    return 1;
}

bool pqx_o_dw::of_getreadonly() const {
    return describe(QStringLiteral("DataWindow.ReadOnly")) == "yes";
}

QWidget* pqx_o_dw::of_getparentwin() const {
    return window();
}

void pqx_o_dw::of_selectrow() {
    // Row 0 stands for all rows; clearing comes before the row check, so a list without a current
    // row ends up with no highlight.
    selectrow(0, false);
    const long row = getrow();
    if (row < 1)
        return;
    scrolltorow(row);
    selectrow(row, true);
}

void pqx_o_dw::of_settransparent() {
    QStringList names;
    const int count = of_getattriblist(QStringLiteral("Datawindow.Objects"), names);
    for (int i = 0; i < count; ++i) {
        // Four letters are enough to tell the types apart: "column" becomes "colu" and "compute"
        // becomes "comp".
        const QString type = describe(names[i] + QStringLiteral(".type")).toLower().left(4);
        if (type == "colu" || type == "comp" || type == "text")
            modify(names[i] + QStringLiteral(".background.mode='1'"));
    }
}

int pqx_o_dw::of_getattriblist(const QString& a_attrib, QStringList& a_list) const {
    QString value = describe(a_attrib);
    if (value == QLatin1String("?"))
        return 0;
    if (value == QLatin1String("!"))
        return -1;
    // The closing tab lets the loop find the last item too: "a" and "b" parted by one tab give two
    // entries.
    if (!value.endsWith(QLatin1Char('\t')))
        value += QLatin1Char('\t');
    int count = 0;
    qsizetype from = 0;
    for (qsizetype tab = value.indexOf(QLatin1Char('\t')); tab >= 0;
         tab = value.indexOf(QLatin1Char('\t'), from)) {
        const QString entry = value.mid(from, tab - from);
        if (count < a_list.size())
            a_list[count] = entry;
        else
            a_list << entry;
        ++count;
        from = tab + 1;
    }
    return count;
}

// Goes through the columns and, within each, the rows, so a gap in row 5 of column 1 is reported
// before one in row 1 of column 2.
bool pqx_o_dw::of_check() {
    // A value the field refused has been answered with its own message, and the field keeps the keys.
    if (accepttext() != 1)
        return false;
    const long rows = rowcount();
    if (rows <= 0)
        return true;
    const int columns = describe(QStringLiteral("DataWindow.Column.Count")).toInt();
    for (int c = 1; c <= columns; ++c) {
        const QString name = describe(QStringLiteral("#%1.Name").arg(c));
        // A t anywhere in the tag, in either case, makes the column required.
        if (!describe(name + QStringLiteral(".Tag")).toLower().contains(QLatin1Char('t')))
            continue;
        // The size is cut off for the comparison: "char(50)" becomes "char".
        QString type = describe(name + QStringLiteral(".Coltype"));
        if (const qsizetype paren = type.indexOf(QLatin1Char('(')); paren >= 0)
            type = type.left(paren).trimmed();
        type = type.toLower();
        for (long r = 1; r <= rows; ++r) {
            // Stays null when the item is null. A number 0 becomes "0" and counts as data; the
            // text serves only this test and is never shown.
            nstring value;
            if (type == "decimal" || type == "int" || type == "long" || type == "number" || type == "real" ||
                type == "ulong") {
                if (const nnumber n = getitemnumber(r, name))
                    value = QString::number(*n);
            } else if (type == "date") {
                if (const ndate d = getitemdate(r, name))
                    value = d->toString(QStringLiteral("yyyy-MM-dd"));
            } else if (type == "datetime") {
                if (const ndatetime d = getitemdatetime(r, name))
                    value = d->toString(QStringLiteral("yyyyMMdd hhmmss"));
            } else if (type == "time" || type == "timestamp") {
                if (const ntime t = getitemtime(r, name))
                    value = t->toString(QStringLiteral("hhmmss"));
            } else {
                value = getitemstring(r, name);
            }
            if (value && !trim_blanks(*value).isEmpty())
                continue;

            // Relies on the label being named after its column, as vsname_t for vsname; without
            // one the column name is shown.
            QString caption = describe(name + QStringLiteral("_t.text"));
            if (caption == QLatin1String("!") || caption == QLatin1String("?"))
                caption = name;
            if (const qsizetype colon = caption.indexOf(QLatin1Char(':')); colon >= 0)
                caption = caption.left(colon);
            const QString where = r == 1 ? QStringLiteral("字段:") : QStringLiteral("第%1行,字段:").arg(r);
            messagebox(QStringLiteral("提示"), where + caption + QStringLiteral(",没有输入数据,请输入!"),
                       mb_icon::exclamation, mb_buttons::ok);
            setrow(r);
            setcolumn(c);
            setFocus();
            return false;
        }
    }
    return true;
}

bool pqx_o_dw::of_getchanged() const {
    return modifiedcount() > 0 || deletedcount() > 0;
}

long pqx_o_dw::of_retrieve(const nstring& as_where) {
    if (!as_where || as_where->isEmpty()) {
        trigger_event(this, "ue_retrieve");
        return rowcount();
    }
    // Kept so that the SELECT can be put back word for word after the retrieve.
    const QString stored = describe(QStringLiteral("datawindow.Table.SQLSelect"));
    const QString select = with_condition(stored, *as_where);
    if (modify(QStringLiteral("datawindow.table.select = ") + quoted_for_modify(select)).isEmpty())
        trigger_event(this, "ue_retrieve");
    // Runs even when the changed SELECT was refused. The event has ended by now, so a handler that
    // only posts its retrieve would run with the stored SELECT.
    modify(QStringLiteral("datawindow.table.select = ") + quoted_for_modify(stored));
    return rowcount();
}

long pqx_o_dw::clicked(int xpos, int ypos, long row, const QString& dwo) {
    dw_control::clicked(xpos, ypos, row, dwo);
    // A click in the header comes with row 0; the checks below then leave only texts of the header
    // band.
    if (!ib_clickheadersort || row != 0)
        return 0;
    if (describe(dwo + QStringLiteral(".Text")) == QLatin1String("!"))
        return 0;
    if (describe(dwo + QStringLiteral(".Band")) != QLatin1String("header"))
        return 0;
    header_sort(dwo);
    return 0;
}

void pqx_o_dw::header_sort(const QString& caption) {
    // Drops the "_t" of the caption's name, so a header text must be named after the column it
    // sorts: vsname_t sorts vsname.
    const QString column = caption.left(caption.size() - 2);
    if (column != is_ordercol) {
        // The answer is ignored: on a first click is_ordercol is empty and there is no arrow to
        // remove.
        modify(QStringLiteral("DESTROY p_") + is_ordercol);
        is_ordercol = column;
        is_sorttype = QStringLiteral("A");
        // A caption at 100 with width 400 starts the arrow at 430.
        const int start = describe(caption + QStringLiteral(".X")).toInt() +
                          describe(caption + QStringLiteral(".Width")).toInt() - 70;
        // The expression keeps the arrow 70 units left of the column's right edge when it moves.
        const QString x =
            QStringLiteral("%1\tInteger(describe('%2.X')) + (Integer(describe('%2.Width')) - 70)")
                .arg(start)
                .arg(column);
        modify(QStringLiteral("create bitmap(band=foreground filename=\"res\\down.bmp\"  x=\"%1\" y=\"24\"  "
                              "height=\"33\" width=\"51\" border=\"0\" name=p_%2 visible=\"1\")")
                   .arg(x, column));
    } else {
        is_sorttype = is_sorttype == QLatin1String("A") ? QStringLiteral("D") : QStringLiteral("A");
        const QString picture = is_sorttype == QLatin1String("D") ? QStringLiteral("res\\up.bmp")
                                                                  : QStringLiteral("res\\down.bmp");
        modify(QStringLiteral("p_%1.filename = \"%2\"").arg(is_ordercol, picture));
    }
    // Saved on the first header click only; a later click would otherwise store the header's sort
    // as the list's own.
    if (!own_sort_)
        own_sort_ = dataobject().sort;
    // setsort only sets the criteria, such as "vsname A"; sort then reorders the rows.
    setsort(column + QLatin1Char(' ') + is_sorttype);
    sort();
    selectrow(0, false);
    selectrow(getrow(), true);
}

long pqx_o_dw::processenter() {
    dw_control::processenter();
    return ue_keyenter();
}

long pqx_o_dw::key(int keycode, unsigned keyflags) {
    dw_control::key(keycode, keyflags);
    return ue_keydown(keycode, keyflags);
}

void pqx_o_dw::rowfocuschanged(long currentrow) {
    dw_control::rowfocuschanged(currentrow);
    if (currentrow <= 0 || !ib_fullrowselect)
        return;
    // of_selectrow reads the current row from getrow, so that has to be set first.
    setrow(currentrow);
    of_selectrow();
}

void pqx_o_dw::retrievestart() {
    dw_control::retrievestart();
    // Empty unless a header click has sorted the list since the last retrieve.
    if (!own_sort_)
        return;
    // Fresh rows come in the list's own order; a sort a script set since the click is the script's.
    if (dataobject().sort == is_ordercol + QLatin1Char(' ') + is_sorttype)
        setsort(*own_sort_);
    // Cleared even when a script's sort was kept, so the next header click saves whatever sort is
    // then in force.
    own_sort_.reset();
    // The arrow's name is built from is_ordercol, so it must go before that is cleared. With the
    // name cleared, the next click on the same column starts ascending again.
    modify(QStringLiteral("DESTROY p_") + is_ordercol);
    is_ordercol.clear();
    is_sorttype.clear();
}

void pqx_o_dw::retrieveend(long rowcount) {
    dw_control::retrieveend(rowcount);
    // Posted, so it runs after the retrieve has returned and highlights whichever row is current
    // by then.
    if (ib_fullrowselect)
        post_event(this, "of_selectrow");
}

long pqx_o_dw::dberror(long sqldbcode, const QString& sqlerrtext, const QString& sqlsyntax, dw_buffer buffer,
                       long row) {
    dw_control::dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
    pqx_w_dberror::show_error(static_cast<qint32>(sqldbcode), sqlerrtext);
    // For a DataWindow, 1 suppresses the built-in error message, so the user sees one window.
    return 1;
}
