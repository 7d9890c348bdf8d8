/*
 * Turns each change of the typed text into a match() expression on one column of the bound list,
 * then filters by it or looks for the first row that fits. of_setdw must have accepted the list
 * and column first; until then typing and keys leave the list alone. The list is held through a
 * QPointer, so a destroyed list counts as unbound.
 */
#include "foundation/pqx_o_slefind.h"

#include "foundation/pqx_o_dw.h"
#include "platform/datawindow/dw_expression.h"
#include "platform/runtime/layout_units.h"

namespace {

// The typed text as a match() pattern that stands only for itself.
QString literal_pattern(const QString& text) {
    // The backslash is itself in the set, and one pass over the original text keeps added
    // backslashes from being escaped again: "a.b" becomes "a\.b".
    static const QString specials = QStringLiteral("\\^$.[]*+?");
    QString pattern;
    pattern.reserve(text.size() * 2);
    for (QChar c : text) {
        if (specials.contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

}  // namespace

pqx_o_slefind::pqx_o_slefind(QWidget* parent) : pqx_o_sle(parent) {
    resize(pbx(562), height());
    // Enter stays in the edit: ue_keydown answers it by selecting the text for the next search.
    ib_entertab = false;
}

void pqx_o_slefind::of_setdw(pqx_o_dw* adw_search) {
    idw_search = adw_search;
    if (!trim_blanks(is_column).isEmpty() && adw_search) {
        const QString type = adw_search->describe(is_column + QStringLiteral(".coltype"));
        // Only the first four letters count, so "char(20)" passes whatever its length.
        if (type.left(4).toLower() != QLatin1String("char"))
            is_column.clear();
    }
    ib_init = !trim_blanks(is_column).isEmpty() && adw_search;
}

long pqx_o_slefind::ue_enchange() {
    pqx_o_sle::ue_enchange();
    if (!bound())
        return 0;
    pqx_o_dw& list = *idw_search;
    const QString typed = text();
    const QString mode = is_mode.toUpper();
    // An emptied edit lifts the filter in "F" mode and, in either mode, goes back to the first row
    // if there is one.
    if (typed.isEmpty()) {
        if (mode == QLatin1String("F")) {
            list.setfilter(QString());
            list.filter();
        }
        if (list.rowcount() > 0) {
            list.scrolltorow(1);
            list.setrow(1);
        }
    } else if (is_column.isEmpty()) {
        // The owner cleared the column after binding: the last character is refused.
        const int length = int(typed.size());
        // setText doesn't emit textEdited, so this handler isn't entered again.
        setText(typed.left(length - 1));
        setSelection(length - 1, 1);
    } else {
        const QString expression =
            QStringLiteral("match(%1, %2)").arg(is_column, dw_expression::literal(literal_pattern(typed)));
        if (mode == QLatin1String("F")) {
            list.setfilter(expression);
            list.filter();
            if (list.rowcount() > 0) {
                list.scrolltorow(1);
                list.setrow(1);
            }
        } else if (mode == QLatin1String("S")) {
            // Each search starts at row 1, not at the current row, so the result depends on the
            // text alone. Without a match the current row stays.
            const long found = list.find(expression, 1, list.rowcount());
            if (found > 0) {
                list.scrolltorow(found);
                list.setrow(found);
            }
        }
    }
    list.of_selectrow();
    return 0;
}

long pqx_o_slefind::ue_keydown(int key, uint keyflags) {
    pqx_o_sle::ue_keydown(key, keyflags);
    if (!bound())
        return 0;
    // Virtual-key codes: 38 Up, 40 Down, 33 Page Up, 34 Page Down, 13 Enter. The text is selected
    // each time so that further typing starts a new search, and 1 keeps the key from the edit.
    switch (key) {
        case 38:
            selectAll();
            idw_search->scrollpriorrow();
            return 1;
        case 40:
            selectAll();
            idw_search->scrollnextrow();
            return 1;
        case 33:
            selectAll();
            idw_search->scrollpriorpage();
            return 1;
        case 34:
            selectAll();
            idw_search->scrollnextpage();
            return 1;
        case 13:
            selectAll();
            return 1;
        default:
            return 0;
    }
}
