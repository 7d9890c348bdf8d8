/*
 * Turns clicks on the settings page into stored state and then refreshes what depends on it. Four
 * switches share one path, from box to in-memory flag to database row, and a follow-up runs only
 * once the row is stored. The autorun switch lives in the registry instead and is read back after
 * each change. The buttons open modal windows, two of which report through their answer whether
 * something must be refreshed.
 */
#include "pages/frame/bc_n_settings.h"

#include <QCheckBox>

#include "app/bc_w_companyname.h"
#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/autorun.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/switch_rows.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "pages/frame/page_clicks.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/registry_store.h"
#include "windows/frame/bc_w_lingtask.h"
#include "windows/frame/bc_w_view_worktime.h"

bc_n_settings::bc_n_settings(bc_w_main& main) : w(main) {
    tabpage_sys* page = w.tab_b->tabpage_sys;
    on_clicked(page->cbx_musictask, this, &bc_n_settings::cbx_musictask_clicked);
    on_clicked(page->cbx_broadcasttask, this, &bc_n_settings::cbx_broadcasttask_clicked);
    on_clicked(page->cbx_lingtask, this, &bc_n_settings::cbx_lingtask_clicked);
    on_clicked(page->cbx_tray, this, &bc_n_settings::cbx_tray_clicked);
    on_clicked(page->cbx_autorun, this, &bc_n_settings::cbx_autorun_clicked);
    on_clicked(page->cb_worktime, this, &bc_n_settings::cb_worktime_clicked);
    on_clicked(page->cb_lingtask, this, &bc_n_settings::cb_lingtask_clicked);
    on_clicked(page->cb_companyname, this, &bc_n_settings::cb_companyname_clicked);
}

// The click has already toggled the box, so the old state is the opposite of the present one. If
// switching on is refused, the flag returns to false and the box to unchecked. setChecked doesn't
// emit clicked, so putting the box back doesn't start a second store.
bool bc_n_settings::store_switch(QCheckBox* box, int parmid, bool& flag) {
    const bool on = box->isChecked();
    flag = on;
    if (switch_rows::store(parmid, on))
        return true;
    flag = !on;
    box->setChecked(!on);
    return false;
}

void bc_n_settings::cbx_musictask_clicked() {
    // The playlist is rebuilt after a successful store only; a refused one has changed nothing to
    // show.
    if (store_switch(w.tab_b->tabpage_sys->cbx_musictask, switch_rows::music_tasks, w.ib_musictask))
        w.wf_player_playlist();
}

void bc_n_settings::cbx_broadcasttask_clicked() {
    // Empties the same refresh mark as the working-period editor does; after a refused store it
    // keeps its value.
    if (store_switch(w.tab_b->tabpage_sys->cbx_broadcasttask, switch_rows::broadcast_tasks,
                     w.ib_broadcasttask))
        w.is_refreshflag.clear();
}

void bc_n_settings::cbx_lingtask_clicked() {
    if (store_switch(w.tab_b->tabpage_sys->cbx_lingtask, switch_rows::bell_tasks, w.ib_lingtask))
        w.wf_ling_linglist();
}

void bc_n_settings::cbx_tray_clicked() {
    // The result isn't needed: nothing else is refreshed, and store_switch has already put box and
    // flag back on failure.
    store_switch(w.tab_b->tabpage_sys->cbx_tray, switch_rows::tray_option, gb_autotray);
}

void bc_n_settings::cbx_autorun_clicked() {
    QCheckBox* box = w.tab_b->tabpage_sys->cbx_autorun;
    const QString key = QString::fromLatin1(run_key);
    const QString name = QString::fromLatin1(autorun::value_name);
    // Ticked writes the start command under the Run key, unticked removes the value; no database
    // row is involved.
    if (box->isChecked())
        registryset(key, name, autorun::command());
    else
        registrydelete(key, name);
    // The box shows what start-up will find, also when the write failed.
    box->setChecked(autorun::is_on());
}

void bc_n_settings::cb_worktime_clicked() {
    bc_w_view_worktime editor(&w);
    // Only the answer "T", blanks trimmed, counts as a change; any other answer, an empty one
    // included, leaves the refresh mark alone.
    if (open_with_parm(&editor).trimmed() == QLatin1String("T"))
        w.is_refreshflag.clear();
}

void bc_n_settings::cb_lingtask_clicked() {
    bc_w_lingtask timetable(&w);
    // The answer is ignored, so closing the timetable triggers no reload from here.
    open_with_parm(&timetable);
}

void bc_n_settings::cb_companyname_clicked() {
    bc_w_companyname names(&w);
    if (open_with_parm(&names).trimmed() == QLatin1String("T"))
        w.wf_setversion();
}
