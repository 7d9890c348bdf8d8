/*
 * Checks the system page's switches, the autostart box and the buttons that open settings windows.
 * A click goes through the handlers that bc_n_frame attached, and the tests compare what was
 * stored, the flag in memory and the state of the box, since the three must agree. Windows that
 * would block are answered by functions queued in modal_handlers before the click. The text in
 * is_refreshflag serves as a probe: it is filled beforehand, and whether it is empty afterwards
 * tells whether a refresh was asked for.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "app/bc_w_companyname.h"
#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_sle.h"
#include "foundation/pqx_w_dberror.h"
#include "mainwindow/shell/autorun.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_about.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "pages/frame/bc_n_frame.h"
#include "platform/runtime/registry_store.h"
#include "platform/runtime/runtime_paths.h"
#include "windows/frame/bc_w_lingtask.h"
#include "windows/frame/bc_w_view_worktime.h"
#include "windows/frame/tests/frame_fixture.h"

namespace {

// The page pointer is only a shortcut into the window of the base fixture; pages is what attaches
// the handlers and has to exist before any click.
class settings_test : public frame_fixture {
  protected:
    settings_test() : pages(std::make_unique<bc_n_frame>(*w)), page(w->tab_b->tabpage_sys) {}
    ~settings_test() override { pages.reset(); }

    // Clicks the box as the user does.
    static void click(QCheckBox* box) {
        // The point lies five pixels from the left edge at half height, on the check mark itself,
        // since a box can be wider than the area that reacts. A real mouse click also emits
        // clicked, which setChecked does not.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }

    // Ties a box to the row that stores it and to the variable that the running program reads.
    struct switch_box {
        QCheckBox* box;
        int row;
        bool* flag;
    };
    // The four switches kept in bc_t_parm, with their rows and flags.
    std::vector<switch_box> switches() const {
        // Three flags are members of *w and the tray flag is a global, so pointers let one loop
        // treat them alike.
        return {{page->cbx_musictask, 5, &w->ib_musictask},
                {page->cbx_broadcasttask, 6, &w->ib_broadcasttask},
                {page->cbx_lingtask, 7, &w->ib_lingtask},
                {page->cbx_tray, 8, &gb_autotray}};
    }

    std::unique_ptr<bc_n_frame> pages;
    tabpage_sys* page;
};

TEST_F(settings_test, EachSwitchStoresItsRowAndSetsItsFlag) {
    // One bell is needed so that switching the bell tasks on has something to list; the row counts
    // 1 and 0 below rest on it.
    add_bell(1, QStringLiteral("上课"), QDateTime(QDate(1900, 1, 1), QTime(8, 0)));
    for (const auto& s : switches()) {
        for (const bool on : {true, false}) {
            // Box and flag are first put to the opposite value. The click then toggles the box to
            // the wanted state, and a handler that did nothing would be noticed.
            s.box->setChecked(!on);
            *s.flag = !on;
            w->is_refreshflag = QStringLiteral("20260302");
            click(s.box);
            EXPECT_EQ(parm(s.row), on ? "T" : "F") << s.row;
            EXPECT_EQ(*s.flag, on) << s.row;
            EXPECT_EQ(s.box->isChecked(), on) << s.row;
            // Only the broadcast switch is checked for asking for a refresh, by emptying the flag
            // that was filled above.
            if (s.row == 6) {
                EXPECT_TRUE(w->is_refreshflag.isEmpty());
            }
            // The bell list must follow at once: one row when switched on, none when switched off.
            if (s.row == 7) {
                EXPECT_EQ(w->dw_lingtask_today->rowcount(), on ? 1 : 0);
            }
        }
    }
    EXPECT_TRUE(modal_handlers.empty());
}

TEST_F(settings_test, ARefusedSwitchPutsTheBoxAndTheFlagBack) {
    // From here on, updates of this table fail, so the click changes the box on screen but cannot
    // store the new value.
    refuse_updates(QStringLiteral("bc_t_parm"));
    for (const auto& s : switches()) {
        s.box->setChecked(false);
        *s.flag = false;
        const QString before = parm(s.row);
        w->is_refreshflag = QStringLiteral("20260302");
        int errors = 0;
        // Counts only the database error window; a window of another type adds 0 and makes the
        // check for exactly one fail.
        modal_handlers.push_back([&](QWidget* d) { errors += qobject_cast<pqx_w_dberror*>(d) != nullptr; });
        click(s.box);
        EXPECT_EQ(errors, 1) << s.row;
        EXPECT_FALSE(s.box->isChecked()) << s.row;
        EXPECT_FALSE(*s.flag) << s.row;
        EXPECT_EQ(parm(s.row), before) << s.row;
        // The handler must not ask for a refresh when nothing was stored, so the probe text is
        // still there.
        EXPECT_EQ(w->is_refreshflag, "20260302") << s.row;
    }
}

TEST_F(settings_test, AutostartWritesTheProgramsOwnCommandAndReadsItBack) {
    click(page->cbx_autorun);
    QString stored;
    // registryget gives 1 for a value that was found and -1 for one that is missing, so the second
    // click must remove the value, not just empty it.
    ASSERT_EQ(registryget(QString::fromLatin1(run_key), QStringLiteral("Tolvane"), stored), 1);
    EXPECT_EQ(stored, autorun::command());
    EXPECT_TRUE(autorun::is_on());
    EXPECT_TRUE(page->cbx_autorun->isChecked());

    click(page->cbx_autorun);
    EXPECT_EQ(registryget(QString::fromLatin1(run_key), QStringLiteral("Tolvane"), stored), -1);
    EXPECT_FALSE(page->cbx_autorun->isChecked());

    // A value of another folder shows as off; checking writes this program's command over it.
    ASSERT_EQ(registryset(QString::fromLatin1(run_key), QStringLiteral("Tolvane"), QStringLiteral("/opt/x")),
              1);
    // The value exists but differs from this program's command, so its mere presence does not
    // count as on.
    EXPECT_FALSE(autorun::is_on());
    click(page->cbx_autorun);
    EXPECT_TRUE(autorun::is_on());
    EXPECT_TRUE(page->cbx_autorun->isChecked());
}

TEST_F(settings_test, TheWindowButtonsOpenTheirWindowsAndActOnTheirAnswers) {
    // Cancelling the working times must leave this text alone, while saving them must empty it.
    w->is_refreshflag = QStringLiteral("20260302");
    // The handler has to be queued before the click, because the click returns only after the
    // window has been answered.
    modal_handlers.push_back([](QWidget* e) {
        ASSERT_NE(qobject_cast<bc_w_view_worktime*>(e), nullptr);
        qobject_cast<bc_w_view_worktime*>(e)->cb_cancel->click();
    });
    page->cb_worktime->click();
    EXPECT_EQ(w->is_refreshflag, "20260302");
    modal_handlers.push_back([](QWidget* e) { qobject_cast<bc_w_view_worktime*>(e)->cb_save->click(); });
    page->cb_worktime->click();
    EXPECT_TRUE(w->is_refreshflag.isEmpty());

    modal_handlers.push_back([](QWidget* t) { EXPECT_NE(qobject_cast<bc_w_lingtask*>(t), nullptr); });
    page->cb_lingtask->click();

    // The version is set so that the about page has its line to build. Saving the company name
    // must rewrite that line at once, without a restart.
    gs_sysversion = QStringLiteral("5.0");
    modal_handlers.push_back([](QWidget* c) {
        auto* names = qobject_cast<bc_w_companyname*>(c);
        ASSERT_NE(names, nullptr);
        names->sle_chnname->setText(QStringLiteral("第一中学"));
        names->cb_save->click();
    });
    page->cb_companyname->click();
    EXPECT_TRUE(w->tab_b->tabpage_about->st_sysversion->text().contains(QStringLiteral("第一中学")));
    // The list is in order of opening, and the working times appear twice because they were
    // cancelled once and saved once.
    EXPECT_EQ(opened_windows,
              QStringList({"bc_w_view_worktime", "bc_w_view_worktime", "bc_w_lingtask", "bc_w_companyname"}));
}

}  // namespace
