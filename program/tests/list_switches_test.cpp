// Every list and form of the program carries the switches its window gives it, and every new record's
// form opens with the caret in its first field and that field's box in sight.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <map>

#include "every_window_fixture.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dwview.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/modal.h"
#include "program/engine_set.h"

namespace {

// Compares the behaviour switches of the lists and forms in the registered windows with a fixed
// table, and checks where the caret stands when a record form opens. The first test builds the
// windows, reads the flags of their pqx_o_dw controls into this type and looks them up by window
// class and object name. It also counts the keys it meets, so that unknown, doubled and absent
// controls all come out as findings. The second test opens the record windows modally and does its
// checks from a hook while the window is up.
struct switches {
    // The order of the fields is part of the contract: the first test fills them by position from
    // a control's flags, so reordering them here would silently swap switches there.
    bool showcursor = false, rowcolor = false, clickheadersort = false, fullrowselect = false, entertab = false;
    // The defaulted comparison covers all the fields, so a switch added here is compared without
    // further code.
    bool operator==(const switches&) const = default;
};

// Gives the names of the switches that are on, for failure messages: rowcolor and fullrowselect
// give "rowcolor fullrowselect", and a value with nothing on gives "none" instead of a blank.
QString text_of(const switches& s) {
    QStringList on;
    if (s.showcursor)
        on << QStringLiteral("showcursor");
    if (s.rowcolor)
        on << QStringLiteral("rowcolor");
    if (s.clickheadersort)
        on << QStringLiteral("clickheadersort");
    if (s.fullrowselect)
        on << QStringLiteral("fullrowselect");
    if (s.entertab)
        on << QStringLiteral("entertab");
    return on.isEmpty() ? QStringLiteral("none") : on.join(QLatin1Char(' '));
}

// The broadcasting and music pages' lists colour alternate rows and sort by a clicked header.
const switches page_list{.rowcolor = true, .clickheadersort = true, .fullrowselect = true};
// Fields not named in these initialisers keep their default of false, so this value has
// fullrowselect on and the other switches off.
const switches highlighted{.fullrowselect = true};
const switches plain{};
const switches enter_as_tab{.entertab = true};

// Each control by its window's class and its DataWindow object (empty for one that shares the rows of
// the list it is opened on).
const std::map<std::pair<QString, QString>, switches>& expected() {
    // Built once, on the first call, and returned by reference, so iterators from separate calls
    // to expected() belong to the same map and can be compared.
    static const std::map<std::pair<QString, QString>, switches> table = [] {
        std::map<std::pair<QString, QString>, switches> t;
        const struct {
            const char* window;
            const char* object;
            switches on;
        } rows[] = {
            {"bc_w_main", "bc_d_brow_draft", page_list},
            {"bc_w_main", "bc_d_brow_vs", page_list},
            {"bc_w_main", "bc_d_brow_bmmusic", page_list},
            {"bc_w_main", "bc_d_brow_playlist", page_list},
            {"bc_w_main", "bc_d_brow_hotlist", page_list},
            {"bc_w_main", "bc_d_brow_playtask", page_list},
            {"bc_w_main", "bc_d_brow_bclist", highlighted},
            {"bc_w_main", "bc_d_brow_bctask", highlighted},
            {"bc_w_main", "bc_d_brow_music1", highlighted},
            {"bc_w_main", "bc_d_brow_user", highlighted},
            {"bc_w_main", "bc_d_view_draftcontent", plain},
            {"bc_w_main", "bc_d_view_bctask_taskcontent", plain},
            {"bc_w_main", "bc_d_select_vs", plain},
            {"bc_w_main", "bc_d_select_bm", plain},
            {"bc_w_main", "bc_d_ddlb_musicclass", plain},
            {"bc_w_main", "bc_d_ds_lingtask", plain},
            {"bc_w_main", "bc_d_ds_bctask_today", plain},
            {"bc_w_main", "bc_d_ds_playtask_today", plain},
            {"bc_w_lingtask", "bc_d_brow_lingtask", highlighted},
            {"bc_w_music", "bc_d_select_musicclass", highlighted},
            {"bc_w_music", "bc_d_brow_music", highlighted},
            {"bc_w_select_music", "bc_d_select_musicclass", highlighted},
            {"bc_w_select_music", "bc_d_select_music", highlighted},
            {"bc_w_select_draft", "bc_d_select_draft", highlighted},
            {"bc_w_select_draft", "bc_d_select_draft_content", plain},
            {"bc_w_volume", "", highlighted},
            {"bc_w_view_playtask", "bc_d_view_playlist", {.rowcolor = true, .fullrowselect = true}},
            {"bc_w_view_playtask", "bc_d_view_playtask", plain},
            {"bc_w_view_bctask", "bc_d_view_bctask", plain},
            {"bc_w_view_bmmusic", "bc_d_view_bmmusic", plain},
            {"bc_w_view_draft", "bc_d_view_draft", plain},
            {"bc_w_view_lingtask", "bc_d_view_lingtask", plain},
            {"bc_w_view_music", "bc_d_view_music", plain},
            {"bc_w_view_musicclass", "bc_d_view_musicclass", plain},
            {"bc_w_view_user", "bc_d_view_user", enter_as_tab},
            {"bc_w_view_vs", "bc_d_view_vs", enter_as_tab},
            {"bc_w_view_worktime", "bc_d_view_work", plain},
            {"pqx_w_dwview", "", enter_as_tab},
        };
        // A second row with the same window and object would overwrite the first without notice,
        // so a pair belongs in the list only once.
        for (const auto& r : rows)
            t[{QString::fromLatin1(r.window), QString::fromLatin1(r.object)}] = r.on;
        return t;
    }();
    return table;
}

using list_switches_test = every_window_test;

}  // namespace

// A list missing a switch, or a list the table does not know, fails; so does a row of the table that
// no window holds.
TEST_F(list_switches_test, every_list_of_the_program_has_the_switches_of_its_window) {
    // Works in both directions: the controls found are checked against the table, then the table
    // against the controls found.
    std::map<std::pair<QString, QString>, int> seen;
    QStringList wrong;
    for (const auto& [name, make] : registered_windows()) {
        std::unique_ptr<QWidget> window = make();
        // The main window's lists get their objects from the pages attached to it.
        std::unique_ptr<engine_set> engines;
        // Only the main window gets engines. They must exist before the controls are looked up, or
        // its lists would be read without their objects and land under the wrong key.
        if (auto* main = qobject_cast<bc_w_main*>(window.get()))
            engines = std::make_unique<engine_set>(*main);
        QApplication::processEvents();
        for (pqx_o_dw* dw : window->findChildren<pqx_o_dw*>()) {
            // Comes before the object name and the flags are read, since both are taken from the
            // constructed control.
            dw->ensure_constructed();
            const std::pair key{name, dw->dataobject().name};
            const QString where = name + QLatin1Char('/') + key.second;
            // Counted before the table lookup, so a control the table doesn't know is still
            // included in the check for doubles.
            ++seen[key];
            const switches has{dw->ib_showcursor, dw->ib_rowcolor, dw->ib_clickheadersort, dw->ib_fullrowselect,
                               dw->ib_entertab};
            const auto it = expected().find(key);
            if (it == expected().end()) {
                wrong << where + QStringLiteral(": not in the table (") + text_of(has) + QLatin1Char(')');
                // With no row there is nothing to compare, so the control is reported with the
                // switches it has and the remaining checks are skipped.
                continue;
            }
            if (!(has == it->second))
                wrong << where + QStringLiteral(": has ") + text_of(has) + QStringLiteral(", wants ") +
                             text_of(it->second);
            // The switch takes effect whenever the control got its object.
            const bool coloured =
                dw->describe(QStringLiteral("DataWindow.Detail.Color")).contains(QLatin1String("mod(getrow(),2)"));
            // Compares the detail colour expression with the table and not with the flag, so a
            // flag that is set but left without effect is still caught. A page_list control
            // lacking the row expression gives "rows not coloured". Controls without an object are
            // passed over.
            if (!key.second.isEmpty() && coloured != it->second.rowcolor)
                wrong << where + (coloured ? QStringLiteral(": rows coloured") : QStringLiteral(": rows not coloured"));
        }
        // The engines were built on the main window, so they are released while it still exists.
        engines.reset();
    }
    // Two controls under one key can't be told apart by the table. A count of 2 is reported as "2
    // controls" even when both carry the right switches.
    for (const auto& [key, count] : seen)
        if (count > 1)
            wrong << key.first + QLatin1Char('/') + key.second + QStringLiteral(": %1 controls").arg(count);
    for (const auto& [key, on] : expected())
        if (!seen.count(key))
            wrong << key.first + QLatin1Char('/') + key.second + QStringLiteral(": no such control");
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// Opened for a new record, every record window has the caret in its form's first field, and that
// field's box is drawn around it.
TEST_F(list_switches_test, every_new_records_form_opens_with_its_first_field_boxed_and_the_caret_in_it) {
    int forms = 0;
    for (const auto& [name, make] : registered_windows()) {
        std::unique_ptr<QWidget> made = make();
        // The cast gives null for windows of other classes. Those are skipped, as are record
        // windows whose form has no object yet and so no first field to check.
        auto* window = qobject_cast<pqx_w_dwview*>(made.get());
        if (!window || window->dw_1->dataobject().name.isEmpty())
            continue;
        ++forms;
        // Set before the window opens, because the checks need it on screen. The name is captured
        // as a copy of its own, while the window pointer is used by reference and stays valid
        // through the opening below.
        set_modal_hook([&, name = name](QWidget* w) {
            // QApplication::focusWidget() gives a widget only while the application has an active
            // window, so activation comes before the focus is read.
            QApplication::setActiveWindow(w);
            // Repeated so that events posted during one pass are handled in a later one before the
            // focus is read.
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QWidget* field = QApplication::focusWidget();
            QWidget* viewport = window->dw_1->viewport();
            EXPECT_TRUE(field && field->parentWidget() == viewport && qobject_cast<QLineEdit*>(field))
                << name.toStdString() << ": the focus is on "
                << (field ? field->metaObject()->className() : "nothing");
            // A failed EXPECT does not stop the hook, so the field is tested again before its
            // geometry is used.
            if (field && field->parentWidget() == viewport) {
                const QImage shown = viewport->grab().toImage();
                // One pixel above the middle of the field's top edge, where its box should run. A
                // field at x 10, y 20 and 101 wide gives the point 60, 19. The field is a child of
                // the viewport, so both use the same coordinates.
                const QPoint top(field->geometry().center().x(), field->geometry().top() - 1);
                EXPECT_EQ(shown.pixelColor(top).rgb(), window->dw_1->palette().color(QPalette::Dark).rgb())
                    << name.toStdString() << ": the field's box is hidden";
            }
            close_with_return(w, QString());
        });
        open_with_parm(window, QStringLiteral("#1N#2"));
    }
    // Guards against a run in which the filter above skips the windows and the test passes without
    // opening a form.
    EXPECT_GE(forms, 9);
}
