/*
 * Exercises the broadcast main window and its start-up, tray, login-state and exit behaviour
 * through the same entry points the program uses: on_open, events by name, window messages, tray
 * clicks and keystrokes. Fake engines attached to the window record each call by name, so most
 * order checks compare that list. Settings reach the window through numbered parameter rows, ini
 * files, the registry and global flags, and these must be prepared before the open or ue_init that
 * reads them. Some tests build a second window without engines to look at the plain constructed
 * state or to repeat start-up case by case.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/globals.h"
#include "foundation/pqx_w_dberror.h"
#include "mainwindow/shell/autorun.h"
#include "mainwindow/shell/bc_w_downengine.h"
#include "mainwindow/shell/bc_w_login.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/date_picker.h"
#include "mainwindow/shell/main_window.h"
#include "mainwindow/shell/tests/fake_engines.h"
#include "mainwindow/shell/tests/shell_fixture.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/registry_store.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/connection_state.h"
#include "platform/shell/window_mark.h"
#include "platform/shell/window_message.h"
#include "platform/sql/transaction.h"
#include "services/pqx_n_api.h"

namespace {

// Holds one window with fake engines per test. The window is built but not opened, so a test can
// still change rows, files or flags before calling open().
class main_window_test : public shell_fixture {
  protected:
    // Start-up can leave a download hint open as a top-level window of its own, which destroying
    // the main window need not remove. Deleting the hints here keeps one test's hint from being
    // found by the next test's downengine_open(). This body runs before the members are destroyed,
    // so the main window still exists at this point.
    ~main_window_test() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<bc_w_downengine*>(w))
                delete w;
    }
    // Opens the window as the start-up does: on_open (mark, size, ue_init), then shown.
    void open() { open_popup(window.get()); }
    // Replaces the whole file, since WriteOnly truncates. The file is closed when f goes out of
    // scope, so the content is on disk before the caller's next step. A failed open ends only this
    // helper and marks the test failed; the caller carries on.
    void write_file(const QString& name, const QByteArray& content) {
        QFile f(runtime_paths::join_path(env.data_folder(), name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Hands the window the notification its tray icon would send, so no real notification area is
    // needed. The 1 is the same icon id that the exit test passes to tray_icon::of, and the mouse
    // message travels as the last parameter.
    void tray_click(qint32 mouse) { send_message(window.get(), 1098, 1, mouse); }
    // Only a visible hint counts; one that exists but is hidden reads as not open.
    bool downengine_open() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<bc_w_downengine*>(w) && w->isVisible())
                return true;
        return false;
    }

    // Must stay declared before engines: members are built in this order and destroyed in reverse,
    // so the fakes get a finished window and go before it does.
    std::unique_ptr<bc_w_main> window = std::make_unique<bc_w_main>();
    fake_engines engines{*window};
};

}  // namespace

// Looks at a window that was only constructed: no on_open, no ue_init, no engines. The values are
// therefore the declared defaults, and iuo_player is null because nothing has been attached to w.
TEST_F(main_window_test, starts_on_the_about_and_playlist_pages_with_the_declared_state) {
    bc_w_main w;
    EXPECT_EQ(w.tab_b->count(), 6);
    EXPECT_EQ(w.tab_b->currentWidget(), w.tab_b->tabpage_about);
    EXPECT_EQ(w.tab_b->widget(2), w.tab_b->tabpage_draft);
    EXPECT_EQ(w.tab_b->widget(3), w.tab_b->tabpage_vs);
    EXPECT_EQ(w.tab_m->count(), 4);
    EXPECT_EQ(w.tab_m->currentWidget(), w.tab_m->tabpage_player);
    EXPECT_EQ(w.il_playtaskid, -1);
    EXPECT_TRUE(w.ib_work);
    EXPECT_TRUE(w.ib_broadcasttask);
    EXPECT_FALSE(w.ib_lingtask);
    EXPECT_EQ(w.ii_bmvolume, 10);
    EXPECT_EQ(w.iuo_player, nullptr);
    EXPECT_EQ(w.ole_ling->settings.playcount(), 1);
    EXPECT_EQ(w.ole_ling->settings.volume(), 100);
    EXPECT_EQ(w.shl_login->text(), QStringLiteral("用户登录"));
}

TEST_F(main_window_test, date_pickers_take_dates_from_1800_to_2999_only) {
    bc_w_main w;
    const QList<QDateEdit*> pickers = w.findChildren<QDateEdit*>();
    ASSERT_EQ(pickers.size(), 4) << "two on the broadcast-task page, two on the music-task page";
    for (QDateEdit* picker : pickers) {
        EXPECT_EQ(picker->minimumDate(), QDate(1800, 1, 1));
        EXPECT_EQ(picker->maximumDate(), QDate(2999, 12, 31));
        // The two dates tried are the limits a plain QDateEdit has by default. Setting a date from
        // code does not refuse it but moves it to the nearer end: 1752-09-14 becomes 1800-01-01
        // and 9999-12-31 becomes 2999-12-31.
        picker->setDate(QDate(1752, 9, 14));
        EXPECT_EQ(picker->date(), QDate(1800, 1, 1));
        picker->setDate(QDate(9999, 12, 31));
        EXPECT_EQ(picker->date(), QDate(2999, 12, 31));
    }
}

// A date typed into a picker, over the part of the date clicked: within 1800..2999 it is taken once
// confirmed (Enter, or leaving the picker); outside it is refused with a message and the picker keeps
// its date.
TEST_F(main_window_test, a_date_typed_into_a_picker_is_taken_within_its_range_and_refused_outside) {
    // Focus and typed keys need a shown, active window, and the pickers sit on two tab pages, so
    // both pages are made current before any of them is used.
    window->show();
    window->tab_b->setCurrentWidget(window->tab_b->tabpage_bctask);
    window->tab_m->setCurrentWidget(window->tab_m->tabpage_playtask);
    QApplication::setActiveWindow(window.get());
    QWidget* elsewhere = window->tab_b->tabpage_bctask->sle_bctask;
    const QList<date_picker*> pickers = window->findChildren<date_picker*>();
    ASSERT_EQ(pickers.size(), 4);
    // Every case starts from this date, so a result shows which part was typed over: "11" over the
    // month gives 2024-11-06, "2020" over the year gives 2020-03-06.
    const QDate held(2024, 3, 6);
    const struct {
        const char* name;
        int at;  // the place in "yyyy-MM-dd" clicked
        const char* typed;
        bool by_enter;
        // Empty means the entry is refused: the picker stays at held, no signal is sent and one
        // message box appears.
        std::optional<QDate> taken;
    } cases[] = {
        {"a year", 1, "2020", true, QDate(2020, 3, 6)},
        {"a year, confirmed by leaving", 3, "2020", false, QDate(2020, 3, 6)},
        {"a month", 6, "11", true, QDate(2024, 11, 6)},
        {"the first year of the range", 0, "1800", true, QDate(1800, 3, 6)},
        {"the last year of the range", 2, "2999", false, QDate(2999, 3, 6)},
        {"a year before the range", 1, "1799", true, std::nullopt},
        {"a year after it", 1, "3000", false, std::nullopt},
    };
    for (date_picker* picker : pickers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The reset comes before the spy is created, so a signal caused by setDate itself is
            // not counted as a date taken from the user.
            picker->setDate(held);
            QSignalSpy taken(picker, &date_picker::date_taken);
            boxes.calls.clear();
            auto* text = picker->findChild<QLineEdit*>();
            // Placing the cursor is just a way to learn the pixel position of a character. The
            // cursor then goes to the end of the text, so that it is the mouse click, and not this
            // call, that chooses the part to be typed over.
            text->setCursorPosition(c.at);
            const QPoint place = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            text->setCursorPosition(text->text().size());
            QTest::mouseClick(text, Qt::LeftButton, {}, place + QPoint(2, 0));
            // Without focus the leaving cases would prove nothing, as there would be no focus to
            // lose.
            ASSERT_TRUE(picker->hasFocus());
            QTest::keyClicks(picker, QString::fromLatin1(c.typed));
            if (c.by_enter) {
                QTest::keyClick(picker, Qt::Key_Return);
            } else {
                elsewhere->setFocus();
                ASSERT_FALSE(picker->hasFocus());
            }
            // Lets work queued by the confirmation run before the date, the signal count and the
            // boxes are read.
            QApplication::processEvents();
            EXPECT_EQ(picker->date(), c.taken.value_or(held));
            EXPECT_EQ(taken.count(), c.taken ? 1 : 0);
            if (c.taken) {
                EXPECT_TRUE(boxes.calls.empty());
            } else {
                ASSERT_EQ(boxes.calls.size(), 1u);
                EXPECT_EQ(boxes.last().text,
                          QStringLiteral("日期必须在1800-01-01至2999-12-31之间,请重新输入!"));
                EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
            }
            // Checked after refused entries too: handling a typed year such as 1799 or 3000 must
            // not leave the picker with wider limits than it had.
            EXPECT_EQ(picker->minimumDate(), QDate(1800, 1, 1));
            EXPECT_EQ(picker->maximumDate(), QDate(2999, 12, 31));
        }
    }
}

// main_window() follows the newest window still alive. Building a second one takes over the role,
// and destroying it gives the role back to the earlier one instead of leaving a dangling pointer.
TEST_F(main_window_test, windows_reach_the_main_window_alive) {
    EXPECT_EQ(main_window(), window.get());
    {
        bc_w_main newer;
        EXPECT_EQ(main_window(), &newer);
    }
    EXPECT_EQ(main_window(), window.get());
}

// Each call must be harmless while no engine is attached, with 0 or false as its answer. The next
// test makes two of the same calls with the fakes in place and gets the engine's values, 9 and 7,
// instead.
TEST_F(main_window_test, without_engines_the_engine_functions_do_nothing) {
    bc_w_main w;
    w.ue_ling();
    w.wf_broadcast_play(QStringLiteral("text"), 1, 0, false, false);
    EXPECT_EQ(w.wf_player_getnextmusic(), 0);
    EXPECT_FALSE(w.wf_player_checktime(1));
    EXPECT_EQ(w.ue_tts_event_streamend(1, 0), 0);
    EXPECT_EQ(w.wf_getfile(QStringLiteral("/tmp")), 0);
    // The first tick came at a second boundary; the window's own timer goes on a second apart.
    w.window_timer()->start(302);
    w.timer();
    EXPECT_EQ(w.window_timer()->interval(), 1000);
}

TEST_F(main_window_test, events_by_name_and_messages_reach_the_installed_engines) {
    EXPECT_EQ(trigger_event(window.get(), "ue_ling"), 1);
    EXPECT_EQ(trigger_event(window.get(), "ue_broadcast"), 1);
    EXPECT_EQ(trigger_event(window.get(), "ue_player"), 1);
    EXPECT_EQ(trigger_event(window.get(), "ue_tts_event_boundary", quint32(4), qint32(2)), 1);
    EXPECT_EQ(window->ue_tts_event_streamend(9, 0), 9);
    // Message 30 is the one the fakes record as time_changed; it arrives as a window message and
    // not as an event by name.
    send_message(window.get(), 30, 0, 0);
    EXPECT_EQ(window->wf_player_getnextmusic(), 7);
    EXPECT_EQ(engines.calls, QStringList({"ue_ling", "ue_broadcast", "ue_player", "boundary", "streamend",
                                          "time_changed", "wf_player_getnextmusic"}));
}

// The load is a callback held by each list. Retrieving dw_lingtask_today leaves the count at 1, so
// a body set on one list does not run for another, while the playlist's retrieve ends in the
// engine.
TEST_F(main_window_test, a_list_runs_the_load_its_owner_supplies) {
    int loads = 0;
    window->dw_bctask_today->retrieve_body = [&loads] { ++loads; };
    EXPECT_EQ(trigger_event(window->dw_bctask_today, "ue_retrieve"), 1);
    window->dw_lingtask_today->ue_retrieve();
    EXPECT_EQ(loads, 1);
    trigger_event(window->tab_m->tabpage_player->dw_playlist, "ue_retrieve");
    EXPECT_EQ(engines.calls, QStringList{"dw_playlist_ue_retrieve"});
    EXPECT_FALSE(window->dw_playtask_today->isVisibleTo(window.get()));
}

TEST_F(main_window_test, opening_marks_the_window_and_starts_the_engines_in_order) {
    window->is_refreshflag = QStringLiteral("20260301");
    // At 700 ms past the second, 300 ms remain to the next one; the expected first interval of 302
    // is that remainder plus 2 ms. Later ticks are 1000 ms apart.
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0, 700)));
    open();
    EXPECT_EQ(engines.calls, QStringList({"ue_init_player", "ue_init_broadcast", "ue_init_ling"}));
    EXPECT_TRUE(window->is_refreshflag.isEmpty());
    EXPECT_TRUE(window->window_timer()->isActive());
    EXPECT_EQ(window->window_timer()->interval(), 302) << "the first tick comes at the next second";
    // The property is the mark on the window, stored under the application's run name. It is
    // non-zero from opening until exit removes it.
    EXPECT_NE(getprop(window.get(), gs_autorunappname), 0u);
    EXPECT_TRUE(window->in_tray());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), gs_sysname);

    window->timer();
    engines.ling->timer();
    // mid(3) skips the three start-up calls, leaving only what the two ticks added.
    EXPECT_EQ(engines.calls.mid(3), QStringList({"timer", "ue_ling"}));
}

TEST_F(main_window_test, the_switch_rows_set_the_task_flags_and_boxes) {
    // Rows 5 to 8 hold the music, broadcast, ling and tray switches, and opening reads them.
    // Blanks around the value are ignored, so ' T ' is on; a lower-case 't' is off, and so is a
    // missing row. The broadcast flag is true by construction, so its false can only come from row
    // 6.
    sql(
        QStringLiteral("update bc_t_parm set parmvalue = ' T ' where parmid = 5; "
                       "update bc_t_parm set parmvalue = 'F' where parmid = 6; "
                       "delete from bc_t_parm where parmid = 7; "
                       "update bc_t_parm set parmvalue = 't' where parmid = 8"));
    open();
    tabpage_sys* sys = window->tab_b->tabpage_sys;
    EXPECT_TRUE(window->ib_musictask);
    EXPECT_FALSE(window->ib_broadcasttask);
    EXPECT_FALSE(window->ib_lingtask);
    EXPECT_FALSE(gb_autotray);
    EXPECT_TRUE(sys->cbx_musictask->isChecked());
    EXPECT_FALSE(sys->cbx_broadcasttask->isChecked());
    EXPECT_FALSE(sys->cbx_lingtask->isChecked());
    EXPECT_FALSE(sys->cbx_tray->isChecked());
}

TEST_F(main_window_test, the_prelude_settings_come_from_qelsys_ini) {
    struct prelude_case {
        const char* ini;  // nullptr: no file
        bool ding;
        int radio;  // 1..3, 0 none
        bool radios_enabled;
        const char* path;
    };
    // A missing file or key leaves the default: in the second row the key is Playing, not
    // Playding, so the ding stays on, while qzxx=2 is still taken. Blanks before the equals sign
    // do not hide a key. An unknown choice such as 7 leaves no button checked. With Playding=0 the
    // choice falls back to 1 and the buttons are disabled, yet the path is still read.
    const prelude_case cases[] = {
        {nullptr, true, 1, true, ""},
        {"[App]\nPlaying=x\nqzxx=2\n", true, 2, true, ""},
        {"[App]\nPlayding=1\nqzxx=3\nPlaydingzdylj  =/home/u/ding.wav\n", true, 3, true, "/home/u/ding.wav"},
        {"[App]\nPlayding=1\nqzxx=7\n", true, 0, true, ""},
        {"[App]\nPlayding=0\nqzxx=2\nPlaydingzdylj=/a.wav\n", false, 1, false, "/a.wav"},
    };
    for (const prelude_case& c : cases) {
        // Clears what the previous case wrote, so the case without a file really has none.
        QFile::remove(runtime_paths::join_path(env.data_folder(), QStringLiteral("qelsys.ini")));
        if (c.ini)
            write_file(QStringLiteral("qelsys.ini"), c.ini);
        bc_w_main w;
        tabpage_bc* bc = w.tab_b->tabpage_bc;
        // Starting from a checked first button shows that qzxx=7 clears the choice and does not
        // merely leave it alone.
        bc->rb_qz1->setChecked(true);
        w.ue_init();
        const std::string label = c.ini ? c.ini : "no file";
        EXPECT_EQ(bc->cbx_ding->isChecked(), c.ding) << label;
        EXPECT_EQ(bc->rb_qz1->isChecked(), c.radio == 1) << label;
        EXPECT_EQ(bc->rb_qz2->isChecked(), c.radio == 2) << label;
        EXPECT_EQ(bc->rb_qzzdy->isChecked(), c.radio == 3) << label;
        EXPECT_EQ(bc->rb_qz1->isEnabledTo(bc), c.radios_enabled) << label;
        EXPECT_EQ(bc->rb_qzzdy->isEnabledTo(bc), c.radios_enabled) << label;
        // The path box stays disabled in all cases, even when the third button is the one checked
        // at start-up.
        EXPECT_FALSE(bc->sle_zdy->isEnabledTo(bc)) << label;
        EXPECT_FALSE(bc->p_2->isEnabledTo(bc)) << label;
        EXPECT_EQ(bc->sle_zdy->text(), QString::fromUtf8(c.path)) << label;
        w.on_close();
    }
}

TEST_F(main_window_test, autostart_shows_checked_only_for_this_program) {
    const QString key = QString::fromLatin1(run_key);
    // An entry under the right name but with another command must not count. The box is checked
    // only when the stored value is this program's own command, and a second ue_init reads the
    // registry afresh.
    registryset(key, QStringLiteral("Tolvane"), QStringLiteral("/elsewhere/Tolvane"));
    open();
    EXPECT_FALSE(window->tab_b->tabpage_sys->cbx_autorun->isChecked());
    registryset(key, QStringLiteral("Tolvane"), autorun::command());
    window->ue_init();
    EXPECT_TRUE(window->tab_b->tabpage_sys->cbx_autorun->isChecked());
}

TEST_F(main_window_test, branding_decides_the_frame_links_and_the_first_about_page) {
    struct branding_case {
        const char* appname;
        bool online;
        const char* page;
        bool links;
        bool p_3;
    };
    // An empty name shows the links and picks the page by connection. The third name keeps the
    // online page and p_3 but hides the links. The last name uses the local page under Res/oem
    // although the probe reports a connection, and hides p_3 as well.
    const branding_case cases[] = {
        {"", false, "关于我们.jpg", true, true},
        {"", true, "Broadcast.html", true, true},
        {"Vexlo播音专家", true, "Broadcast.html", false, true},
        {"某某广播", true, "Res/oem/关于我们.jpg", false, false},
    };
    for (const branding_case& c : cases) {
        is_appname = QString::fromUtf8(c.appname);
        // Answers in place of the machine's real network, so the page chosen depends on the case
        // alone.
        set_connection_probe([&c](quint32& flags) {
            flags = internet_connection_lan;
            return c.online;
        });
        bc_w_main w;
        w.show();
        w.ue_init();
        tabpage_sys* sys = w.tab_b->tabpage_sys;
        tabpage_about* about = w.tab_b->tabpage_about;
        const std::string label = c.appname;
        EXPECT_EQ(about->ole_web->url().toLocalFile().toStdString(),
                  (env.data_folder() + QLatin1Char('/') + QString::fromUtf8(c.page)).toStdString());
        EXPECT_EQ(!about->p_3->isHidden(), c.p_3) << label;
        // isHidden asks whether the widget itself was hidden. isVisible would also be false for
        // the buttons on the sys page whenever another tab is in front.
        for (QWidget* link : {static_cast<QWidget*>(w.shl_1), static_cast<QWidget*>(w.p_4),
                              static_cast<QWidget*>(w.p_1), static_cast<QWidget*>(sys->cb_6),
                              static_cast<QWidget*>(sys->cb_7), static_cast<QWidget*>(sys->cb_update)})
            EXPECT_EQ(!link->isHidden(), c.links) << label;
        EXPECT_EQ(sys->cb_2->isEnabledTo(sys), c.links) << label;
        EXPECT_EQ(w.shl_translate->text(), c.links ? QStringLiteral("Vexlo翻译") : QStringLiteral("中英翻译"))
            << label;
        w.on_close();
    }
}

TEST_F(main_window_test, the_download_hint_opens_only_when_no_voice_is_installed) {
    open();
    QApplication::processEvents();
    EXPECT_TRUE(downengine_open());

    auto second = std::make_unique<bc_w_main>();
    // The hint from the first window has to go, or the check below would find it and blame the
    // second window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<bc_w_downengine*>(w))
            delete w;
    // One voice section in voices.ini, written before ue_init runs, is enough to count as an
    // installed voice.
    write_file(QStringLiteral("voices.ini"), "[VW Paul]\nVoiceData=voices/VW Paul/\n");
    second->ue_init();
    QApplication::processEvents();
    EXPECT_FALSE(downengine_open());
    second->on_close();
}

// Sets the global login and rights flags and the window's two state fields by hand, calls
// ue_state, and packs the enabled switches into strings of 1 and 0 to compare with the table.
// Position i in rights belongs to gb_right(i+1).
TEST_F(main_window_test, ue_state_enables_pages_and_buttons_by_login_rights_playlist_and_broadcast) {
    struct state_case {
        bool login;
        const char* rights;
        qint32 playtask;
        bool broadcast;
        // Enabled pages of tab_m then tab_b, in page order, as '1'/'0'.
        const char* pages;
        // cb_player_*, cb_music_nowplay, cb_music_addtotask, cb_vs_try, cb_bmmusic_try, cb_draft_trybc
        const char* buttons;
        // cb_bc_play, cb_bc_outwav, cb_bc_loaddraft, cb_bc_loadtxt, cb_bc_stop, mle_content read-only
        const char* broadcasting;
    };
    // In these rows the first and third buttons need a login and playtask 0, so both 3 and -1 turn
    // them off. The second and fifth follow right 1, the fourth and sixth right 5, each with a
    // login. For example, rights 1 and 5 with task -1 give 010111. The first page of tab_m and the
    // last of tab_b stay open even when logged out. The broadcasting string depends on the
    // broadcast flag alone: 111100 when silent, 000011 while speaking.
    const state_case cases[] = {
        {false, "111111111", 0, false,
         "1000"
         "000001",
         "000000", "111100"},
        {true, "111111111", 0, false,
         "1111"
         "111111",
         "111111", "111100"},
        {true, "111111111", 3, true,
         "1111"
         "111111",
         "010111", "000011"},
        {true, "000000000", 0, false,
         "1000"
         "000001",
         "101000", "111100"},
        {true, "100010000", -1, false,
         "1000"
         "100001",
         "010111", "111100"},
        {true, "010101010", 0, false,
         "1101"
         "011001",
         "101000", "111100"},
        {true, "001010101", 0, false,
         "1010"
         "100111",
         "101101", "111100"},
    };
    for (const state_case& c : cases) {
        gb_login = c.login;
        bool* rights[] = {&gb_right1, &gb_right2, &gb_right3, &gb_right4, &gb_right5,
                          &gb_right6, &gb_right7, &gb_right8, &gb_right9};
        for (int i = 0; i < 9; ++i)
            *rights[i] = c.rights[i] == '1';
        // ue_state works from the current values, so flags and fields must all be set before the
        // call; nothing carries over from the row before.
        window->il_playtaskid = c.playtask;
        window->ib_broadcast = c.broadcast;
        window->ue_state();

        QString pages;
        for (int i = 0; i < window->tab_m->count(); ++i)
            pages += window->tab_m->isTabEnabled(i) ? '1' : '0';
        for (int i = 0; i < window->tab_b->count(); ++i)
            pages += window->tab_b->isTabEnabled(i) ? '1' : '0';
        // The control's own switch: a disabled page disables its controls as well.
        const auto on = [](const QWidget* w) {
            return w->isEnabledTo(w->parentWidget()) ? QLatin1Char('1') : QLatin1Char('0');
        };
        tabpage_player* player = window->tab_m->tabpage_player;
        QString buttons;
        const QWidget* player_buttons[] = {player->cb_player_new,      player->cb_player_delete,
                                           player->cb_player_edit,     player->cb_player_up,
                                           player->cb_player_down,     player->cb_player_find,
                                           player->cb_player_playmode, player->cb_player_setvolume};
        // The eight player buttons must agree with one another, which is why a single character
        // can stand for all of them in the string.
        for (const QWidget* b : player_buttons)
            EXPECT_EQ(on(b), on(player->cb_player_new));
        buttons += on(player->cb_player_new);
        buttons += on(window->tab_m->tabpage_music->cb_music_nowplay);
        buttons += on(window->tab_m->tabpage_music->cb_music_addtotask);
        buttons += on(window->tab_b->tabpage_vs->cb_vs_try);
        buttons += on(window->tab_b->tabpage_vs->cb_bmmusic_try);
        buttons += on(window->tab_b->tabpage_draft->cb_draft_trybc);
        tabpage_bc* bc = window->tab_b->tabpage_bc;
        QString broadcasting;
        for (const QWidget* b :
             {static_cast<QWidget*>(bc->cb_bc_play), static_cast<QWidget*>(bc->cb_bc_outwav),
              static_cast<QWidget*>(bc->cb_bc_loaddraft), static_cast<QWidget*>(bc->cb_bc_loadtxt),
              static_cast<QWidget*>(bc->cb_bc_stop)})
            broadcasting += on(b);
        broadcasting += bc->mle_content->isReadOnly() ? '1' : '0';

        const std::string label = std::string(c.login ? "in " : "out ") + c.rights + " task " +
                                  std::to_string(c.playtask) + (c.broadcast ? " speaking" : "");
        EXPECT_EQ(pages, QString::fromLatin1(c.pages)) << label;
        EXPECT_EQ(buttons, QString::fromLatin1(c.buttons)) << label;
        EXPECT_EQ(broadcasting, QString::fromLatin1(c.broadcasting)) << label;
    }
}

TEST_F(main_window_test, the_tray_option_of_the_menu_is_stored_in_row_8) {
    open();
    // The choice is set before the click because the menu is answered from it. It stays set, so
    // the second click picks the same entry and switches the option back.
    menu_choice = bc_w_main::menu_tray;
    tray_click(wm_rbuttonup);
    EXPECT_TRUE(gb_autotray);
    EXPECT_TRUE(window->tab_b->tabpage_sys->cbx_tray->isChecked());
    // A rollback would undo a change that had not been committed, so finding T afterwards proves
    // that the store was committed.
    sqlca().rollback();
    EXPECT_EQ(parm(8), QStringLiteral("T"));  // committed

    tray_click(wm_rbuttonup);
    EXPECT_FALSE(gb_autotray);
    sqlca().rollback();
    EXPECT_EQ(parm(8), QStringLiteral("F"));
}

TEST_F(main_window_test, a_failed_store_of_the_tray_option_shows_the_error_and_rolls_back) {
    open();
    refuse_updates(QStringLiteral("bc_t_parm"));
    // Queued before the click: the error window is modal, and this handler is what closes it so
    // that the click can return.
    modal_handlers.push_back([](QWidget* w) { w->close(); });
    menu_choice = bc_w_main::menu_tray;
    tray_click(wm_rbuttonup);
    EXPECT_EQ(opened_windows, QStringList{QStringLiteral("pqx_w_dberror")});
    // Only the stored row is rolled back. The option stays switched on in memory for this run,
    // while row 8 still reads F.
    EXPECT_TRUE(gb_autotray);
    EXPECT_EQ(parm(8), QStringLiteral("F"));
}

TEST_F(main_window_test, the_tray_menu_logs_in_and_a_click_on_the_icon_shows_the_window) {
    open();
    window->close();
    EXPECT_FALSE(window->isVisible());
    tray_click(wm_lbuttondown);
    EXPECT_TRUE(window->isVisible());

    window->hide();
    menu_choice = bc_w_main::menu_login;
    // The window was hidden beforehand, so being visible here shows that choosing login from the
    // tray also brings the window back.
    tray_click(wm_rbuttonup);
    EXPECT_EQ(opened_windows, QStringList{QStringLiteral("bc_w_login")});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(main_window_test, keeps_the_size_its_fixed_layout_was_made_for) {
    open();
    // The size is given in layout units, converted separately for width and height. Equal minimum
    // and maximum sizes stop the user from resizing the window, since the controls inside would
    // not follow.
    EXPECT_EQ(window->size(), QSize(pbx(3650), pby(2520)));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint))
        << "minimising hides it to the tray";
}

TEST_F(main_window_test, closing_hides_the_window_until_exit_is_chosen) {
    open();
    // close() returns false because the window turns the close down and hides instead. Engines and
    // timer go on, so scheduled tasks still run with no window on screen.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->in_tray());
    EXPECT_TRUE(engines.ling && engines.broadcast && engines.player);
    EXPECT_TRUE(window->window_timer()->isActive());
    EXPECT_EQ(engines.calls.size(), 3);  // the three start-ups, nothing stopped
}

TEST_F(main_window_test, minimising_hides_the_window_only_with_the_tray_option) {
    open();
    window->on_resize(bc_w_main::size_minimized, 0, 0);
    EXPECT_TRUE(window->isVisible());
    // Set directly after opening, because start-up loads the flag from row 8 and would overwrite
    // an earlier value.
    gb_autotray = true;
    window->on_resize(bc_w_main::size_minimized, 0, 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(main_window_test, with_the_tray_option_on_the_window_starts_hidden) {
    sql(QStringLiteral("update bc_t_parm set parmvalue = 'T' where parmid = 8"));
    open();
    EXPECT_TRUE(gb_autotray);
    EXPECT_FALSE(window->isVisible());
    tray_click(wm_lbuttondown);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(main_window_test, without_a_notification_area_the_window_is_never_hidden) {
    // Must be set before open(), where the icon is put up. With no icon to click there would be no
    // way back to a hidden window, so even row 8 set to T must not hide it.
    tray = false;
    sql(QStringLiteral("update bc_t_parm set parmvalue = 'T' where parmid = 8"));
    open();
    EXPECT_FALSE(window->in_tray());
    EXPECT_TRUE(window->isVisible());
    window->on_resize(bc_w_main::size_minimized, 0, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->close());
    // Closing minimises here instead of hiding; Qt still counts a minimised window as visible, so
    // both checks hold together.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
}

TEST_F(main_window_test, exit_shuts_everything_down_in_order) {
    // Both ways out, the tray menu and the logout link, must end in the same shutdown. Each round
    // gets its own window and fakes, since the first exit leaves nothing to stop.
    for (const char* how : {"tray", "link"}) {
        window = std::make_unique<bc_w_main>();
        fake_engines fresh(*window);
        open();
        // Drops the three start-up entries, so the list checked below holds the stop calls alone:
        // broadcast first, then player, then ling.
        fresh.calls.clear();
        QSignalSpy ended(window.get(), &bc_w_main::shut_down);
        if (QLatin1String(how) == QLatin1String("tray")) {
            menu_choice = bc_w_main::menu_exit;
            tray_click(wm_rbuttonup);
        } else {
            QTest::mouseClick(window->shl_logout, Qt::LeftButton);
        }
        EXPECT_EQ(ended.count(), 1) << how;
        EXPECT_FALSE(window->isVisible()) << how;
        EXPECT_EQ(fresh.calls, QStringList({"wf_broadcast_stop", "wf_player_stop", "wf_ling_stop"})) << how;
        // Exit destroys the engines after stopping them, and the window's own pointer is cleared
        // too. The tray icon, the mark and the timer must be gone as well, in contrast to a plain
        // close, which keeps the engines, the icon and the timer.
        EXPECT_TRUE(!fresh.ling && !fresh.broadcast && !fresh.player) << how;
        EXPECT_EQ(window->iuo_ling, nullptr) << how;
        EXPECT_FALSE(window->in_tray()) << how;
        EXPECT_EQ(tray_icon::of(window.get(), 1), nullptr) << how;
        EXPECT_EQ(getprop(window.get(), gs_autorunappname), 0u) << how;
        EXPECT_FALSE(window->window_timer()->isActive()) << how;
    }
}
