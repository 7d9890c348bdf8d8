/*
 * Edits one voice scheme as row 1 of dw_1 and suggests a volume whenever its engine is changed.
 * The suggestion arrives through the form's item-changed signal, while saving is left to the base
 * class. After an edit started from view mode, a callback selects the scheme's row again in the
 * main window's list and refreshes the drop-down that offers the schemes.
 */
#include "windows/broadcasting/bc_w_view_vs.h"

#include <QGroupBox>

#include "app/globals.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/main_window.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/named_event.h"
#include "windows/broadcasting/bc_d_view_vs.h"
#include "windows/broadcasting/record_window.h"
#include "windows/broadcasting/view_buttons.h"

TOLVANE_WINDOW(bc_w_view_vs)

namespace {

// The Cantonese voice is loud at full volume.
constexpr qint32 cantonese_engine = 5;
constexpr qint32 cantonese_volume = 80;
constexpr qint32 other_volume = 100;

}  // namespace

bc_w_view_vs::bc_w_view_vs(QWidget* parent) : pqx_w_dwview(parent) {
    setWindowTitle(QStringLiteral("播音效果"));
    set_size(1900, 700);
    record_window::show_form(this, bc_d_view_vs(), {18, 16, 1850, 440}, {50, 60, 1790, 380});
    cb_save->setGeometry(pbrect(1110, 480, 370, 120));
    cb_cancel->setGeometry(pbrect(1490, 480, 370, 120));
    cb_edittask = record_window::edit_button(this, QStringLiteral("编辑音效"));
    setTabOrder(cb_cancel, cb_edittask);

    connect(dw_1, &dw_control::event_itemchanged, this, &bc_w_view_vs::itemchanged);
    connect(cb_edittask, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_edittask_clicked"); });
}

void bc_w_view_vs::ue_new() {
    pqx_w_dwview::ue_new();
    dw_1->setitem(1, QStringLiteral("vsid"), record_window::next_key("bc_t_vs", "vsid"));
    record_window::put_cursor(dw_1, "vsname");
}

void bc_w_view_vs::ue_view() {
    pqx_w_dwview::ue_view();
    cb_edittask->show();
    cb_edittask->setEnabled(gb_right7);
}

void bc_w_view_vs::itemchanged(long row, const QString& column, const QString& data) {
    // Column names are compared without regard to case. Changes to other columns end here, so a
    // volume typed by the user is kept until the engine changes again.
    if (column.compare(QLatin1String("engineid"), Qt::CaseInsensitive) != 0)
        return;
    // Engine "5" gives 80 and "3" gives 100. Text that isn't a number converts to 0 and so gets
    // 100 as well.
    dw_1->setitem(row, QStringLiteral("vsvolume"),
                  data.trimmed().toInt() == cantonese_engine ? cantonese_volume : other_volume);
}

void bc_w_view_vs::cb_edittask_clicked() {
    // Read now and captured by value, as the callback needs the key without going back to this
    // window's row.
    const QString key = record_window::key_of(dw_1, "vsid");
    view_buttons::edit_viewed(this, gb_right7, new bc_w_view_vs, key, [key] {
        bc_w_main* main = main_window();
        if (!main)
            return;
        pqx_o_dw* list = main->tab_b->tabpage_vs->dw_vs;
        // Key 7 searches for "vsid = 7" from the first row to the last. If no row matches, the
        // list's selection is left alone.
        if (const long row =
                list->find(QStringLiteral("vsid = %1").arg(key.toLongLong()), 1, list->rowcount());
            row > 0)
            list->reselectrow(row);
        // The drop-down may not exist yet, hence the test. It is refreshed even if the list had no
        // matching row.
        if (main->tab_b->tabpage_bc->dw_ddlb_vs)
            trigger_event(main->tab_b->tabpage_bc->dw_ddlb_vs, "of_refresh");
    });
}
