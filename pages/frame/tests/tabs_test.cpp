/*
 * Checks what happens on entering a page of the two tab controls: which lists load, how the tab
 * texts are coloured, which dates are set and where the focus goes. The real loading of every list
 * involved is replaced by a function that notes the list's name, so loads shows the order of
 * loading without a query. Page numbers passed to SelectTab start at 1, while the tab bar counts
 * from 0. Some loading is queued, so a test has to process events before it reads loads.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>

#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_w_main.h"
#include "pages/frame/bc_n_frame.h"
#include "windows/frame/tests/frame_fixture.h"

namespace {

// The names in loads are those of the lists, so one comparison covers which lists were loaded, how
// often and in what order.
class tabs_test : public frame_fixture {
  protected:
    // The pages are built first and the recorders put in afterwards, so a load made directly
    // during that construction is not noted.
    tabs_test() : pages(std::make_unique<bc_n_frame>(*w)) {
        bc_o_tab_b& b = *w->tab_b;
        bc_o_tab_m& m = *w->tab_m;
        const std::pair<bc_o_dw*, const char*> lists[] = {{b.tabpage_bctask->dw_bctask, "dw_bctask"},
                                                          {b.tabpage_draft->dw_draft, "dw_draft"},
                                                          {b.tabpage_vs->dw_vs, "dw_vs"},
                                                          {b.tabpage_vs->dw_bmmusic, "dw_bmmusic"},
                                                          {b.tabpage_sys->dw_user, "dw_user"},
                                                          {m.tabpage_hotlist->dw_hotlist, "dw_hotlist"},
                                                          {m.tabpage_playtask->dw_playtask, "dw_playtask"},
                                                          {m.tabpage_music->dw_musiclist, "dw_musiclist"}};
        // The name is copied into each function as a QString, because the loop variable is gone by
        // the time the list loads.
        for (const auto& [dw, name] : lists)
            dw->retrieve_body = [this, name = QString::fromLatin1(name)] { loads << name; };
    }
    ~tabs_test() override { pages.reset(); }

    // Gives the text colour of each tab by index from 0, so that two states of a tab control can
    // be compared as a whole.
    static QList<QColor> colours(bc_o_tab& tabs) {
        QList<QColor> out;
        for (int i = 0; i < tabs.count(); ++i)
            out << tabs.tabBar()->tabTextColor(i);
        return out;
    }

    std::unique_ptr<bc_n_frame> pages;
    QStringList loads;
};

TEST_F(tabs_test, EveryEntryRunsItsPagesStepsAfreshAndColoursOnlyItsOwnTabs) {
    // Pages are visited again on purpose: page 5 of the first control comes back after page 6 and
    // must load dw_user a second time. Pages with nothing to load expect an empty list.
    struct {
        bool music;
        int page;
        QStringList loads;
    } const entries[] = {{false, 2, {"dw_bctask"}},
                         {false, 3, {"dw_draft"}},
                         {false, 4, {"dw_vs", "dw_bmmusic"}},
                         {false, 5, {"dw_user"}},
                         {false, 6, {}},
                         {false, 5, {"dw_user"}},
                         {false, 1, {}},
                         {true, 2, {"dw_hotlist"}},
                         {true, 3, {"dw_playtask"}},
                         {true, 4, {"dw_musiclist"}},
                         {true, 1, {}},
                         {true, 4, {"dw_musiclist"}}};
    const QColor blue(0, 0, 255), black(0, 0, 0);
    for (const auto& e : entries) {
        // The two controls have different types, so one operand is cast to the common base to give
        // the conditional expression a single type.
        bc_o_tab& tabs = e.music ? static_cast<bc_o_tab&>(*w->tab_m) : *w->tab_b;
        bc_o_tab& other = e.music ? static_cast<bc_o_tab&>(*w->tab_b) : *w->tab_m;
        // Taken before the page changes, so that a handler colouring the tabs of both controls
        // would be caught.
        const auto other_before = colours(other);
        loads.clear();
        tabs.SelectTab(e.page);
        // Without this the music list would still be waiting in the queue and the entry for page 4
        // would appear to load nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(loads, e.loads) << e.music << e.page;
        const auto now = colours(tabs);
        // Index and page differ by one: for page 2 the tab at index 1 must be blue and the others
        // black.
        for (int i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], i + 1 == e.page ? blue : black) << e.music << e.page << i;
        EXPECT_EQ(colours(other), other_before);
    }
}

TEST_F(tabs_test, TaskPagesEndAWeekFromTodayAndKeepTheirStartAndLoadOnce) {
    // The clock is fixed so that the week can be given as a date: 2 March 2026 plus seven days is
    // 9 March.
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(15, 20)));
    struct {
        bc_o_tab* tabs;
        int page;
        QDateEdit* begin;
        QDateEdit* end;
    } const pages_[] = {
        {w->tab_b, 2, w->tab_b->tabpage_bctask->dp_bctask_beg, w->tab_b->tabpage_bctask->dp_bctask_end},
        {w->tab_m, 3, w->tab_m->tabpage_playtask->dp_beg, w->tab_m->tabpage_playtask->dp_end}};
    for (const auto& p : pages_) {
        p.begin->setDate(QDate(2026, 1, 5));
        p.end->setDate(QDate(2030, 1, 1));
        // The pages reload on a change of either picker: the entry's own date is none.
        const QSignalSpy changes(p.end, &QDateEdit::dateChanged);
        // The end date moves from 2030 to 9 March here, yet the picker must emit nothing;
        // otherwise the entry would load the list once for the date and once for itself.
        p.tabs->SelectTab(p.page);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(p.end->date(), QDate(2026, 3, 9));
        EXPECT_EQ(p.begin->date(), QDate(2026, 1, 5));
        p.end->setDate(QDate(2030, 1, 1));
        // Goes to some other page of the same control, since selecting the current one again would
        // be no entry: page 2 leads to 1 + 0 = 1 and page 3 to 1 + 1 = 2.
        p.tabs->SelectTab(1 + p.page % 2);
        p.tabs->SelectTab(p.page);
        EXPECT_EQ(p.end->date(), QDate(2026, 3, 9));
    }
}

TEST_F(tabs_test, TheLibraryListLoadsAfterThePageChangeHasFinished) {
    w->tab_m->SelectTab(4);
    // The load must not run inside SelectTab itself; it appears only once the event loop has had
    // its turn.
    EXPECT_TRUE(loads.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(loads, QStringList({"dw_musiclist"}));
}

TEST_F(tabs_test, TheBroadcastPageGivesItsTextTheFocus) {
    // A widget reports focus only when it is visible and its window is the active one, so both are
    // arranged before the page is entered.
    w->show();
    QApplication::setActiveWindow(w.get());
    w->tab_b->SelectTab(1);
    EXPECT_TRUE(w->tab_b->tabpage_bc->mle_content->hasFocus());
}

}  // namespace
