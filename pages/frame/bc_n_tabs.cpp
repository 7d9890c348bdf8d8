/*
 * Reacts to page changes in the two tab sets: the entered page is prepared first, then the tab
 * texts are recoloured. Page numbers in the handlers start at one, unlike the indexes of Qt's tab
 * bar. Lists are loaded on entry, so changes made elsewhere show up when the page is next entered.
 */
#include "pages/frame/bc_n_tabs.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>

#include "foundation/bc_o_ddlb_musicclass.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_clock.h"

namespace {

// A week from today, at midnight. Set by the entry, not by the user: no change of the picker's value
// of its own, so the list loads once, by the entry.
void end_in_a_week(QDateEdit* picker) {
    const QSignalBlocker quiet(picker);
    // Entered on 6 March 2024, the picker shows 13 March 2024, 00:00. The date comes from
    // runtime_clock, so a fixed clock in a test governs it.
    picker->setDateTime(QDateTime(runtime_clock::today().addDays(7), QTime(0, 0)));
}

}  // namespace

bc_n_tabs::bc_n_tabs(bc_w_main& main) : w(main) {
    // The previous page, the signal's first argument, is not used; nothing is done on leaving a
    // page.
    QObject::connect(w.tab_b, &bc_o_tab::selectionchanged, w.tab_b,
                     [this](int, int newindex) { tab_b_selectionchanged(newindex); });
    QObject::connect(w.tab_m, &bc_o_tab::selectionchanged, w.tab_m,
                     [this](int, int newindex) { tab_m_selectionchanged(newindex); });
}

void bc_n_tabs::colour_tabs(bc_o_tab& tabs, int entered) {
    // Shifts between the two countings: for entered = 3 the text at index 2 turns blue. A number
    // outside the set turns them all black.
    for (int i = 0; i < tabs.count(); ++i)
        tabs.tabBar()->setTabTextColor(i, i + 1 == entered ? QColor(0, 0, 255) : QColor(0, 0, 0));
}

void bc_n_tabs::tab_b_selectionchanged(int newindex) {
    bc_o_tab_b& b = *w.tab_b;
    switch (newindex) {
        case 1:
            b.tabpage_bc->mle_content->setFocus();
            break;
        case 2:
            // The date is set ahead of the load, so the list is fetched with the new end date in
            // the picker.
            end_in_a_week(b.tabpage_bctask->dp_bctask_end);
            b.tabpage_bctask->dw_bctask->ue_retrieve();
            break;
        case 3:
            b.tabpage_draft->dw_draft->ue_retrieve();
            break;
        case 4:
            b.tabpage_vs->dw_vs->ue_retrieve();
            b.tabpage_vs->dw_bmmusic->ue_retrieve();
            break;
        case 5:
            b.tabpage_sys->dw_user->ue_retrieve();
            break;
        default:
            break;
    }
    // Runs for pages without a case as well, so the colours follow the selection even where there
    // is nothing to load.
    colour_tabs(b, newindex);
}

void bc_n_tabs::tab_m_selectionchanged(int newindex) {
    bc_o_tab_m& m = *w.tab_m;
    switch (newindex) {
        case 2:
            m.tabpage_hotlist->dw_hotlist->ue_retrieve();
            break;
        case 3:
            end_in_a_week(m.tabpage_playtask->dp_end);
            m.tabpage_playtask->dw_playtask->ue_retrieve();
            break;
        case 4:
            // The class list is refreshed at once, while the music list's load is only posted and
            // so comes after it.
            m.tabpage_music->dw_ddlb_musicclass->of_refresh();
            post_event(m.tabpage_music->dw_musiclist, "ue_retrieve");
            break;
        default:
            break;
    }
    colour_tabs(m, newindex);
}
