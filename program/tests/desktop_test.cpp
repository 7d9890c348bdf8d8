// The windows on a real X server with a window manager (run by private_desktop.sh): which window is
// active and in front after each opening and closing, where centred windows land, that keys reach the
// window in front, and the tray menu's exit delivered as a real mouse release.
#include "program/tests/desktop_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/globals.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/shell/bc_w_downengine.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/shell/web_view.h"
#include "foundation/pqx_w_message.h"
#include "windows/broadcasting/bc_w_translate.h"
#include "windows/broadcasting/bc_w_view_draft.h"
#include "windows/frame/w_cc.h"
#include "windows/frame/w_openweb.h"

namespace {

// In the draft window, shown modally over the main window: its translation window.
void in_the_draft(QWidget* shown, bc_w_view_draft& draft, key_watch& keys) {
    ASSERT_EQ(shown, &draft);
    ASSERT_TRUE(active_and_in_front(&draft));
    draft.cb_translate->click();
    bc_w_translate* t = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<bc_w_translate*>(top); found && found->isVisible())
            t = found;
    ASSERT_NE(t, nullptr);
    (void)QTest::qWaitFor([t] { return t->ole_ie->engine() && t->ole_ie->current() == t->ole_ie->engine(); }, 5000);
    ASSERT_NE(t->ole_ie->engine(), nullptr) << "the page shows in the web engine";
    EXPECT_TRUE(active_and_in_front(t));
    xdotool({"type", "--delay", "1", "xyz"});
    (void)QTest::qWaitFor([&] { return keys.presses.value(t) >= 3; }, 3000);
    EXPECT_EQ(keys.presses.value(t), 3) << "keys reach the window in front";
    EXPECT_EQ(keys.presses.value(&draft), 0);

    // A person moves it aside and clicks from one to the other and back.
    const QRect screen = t->screen()->geometry();
    t->move(screen.right() - t->frameGeometry().width(), screen.bottom() - t->frameGeometry().height());
    (void)QTest::qWaitFor([&] { return !t->frameGeometry().contains(draft.mapToGlobal(QPoint(10, 10))); }, 2000);
    click_at(draft.mapToGlobal(QPoint(10, 10)));
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &draft; }, 5000);
    EXPECT_EQ(QApplication::activeWindow(), &draft);
    click_at(middle_of(t->st_1));
    EXPECT_TRUE(active_and_in_front(t));
    keys.presses.clear();
    xdotool({"type", "--delay", "1", "ab"});
    (void)QTest::qWaitFor([&] { return keys.presses.value(t) >= 2; }, 3000);
    EXPECT_EQ(keys.presses.value(t), 2);
    EXPECT_EQ(keys.presses.value(&draft), 0);

    t->close();
    EXPECT_TRUE(active_and_in_front(&draft)) << "closing it gives the keys back to the record window";
}

TEST_F(desktop_test, the_translation_window_works_beside_the_record_window_that_opened_it) {
    // The page runs scripts: the real web engine shows it, as in the program.
    web_view::set_engine_factory({});
    gs_syspath = QStringLiteral(TOLVANE_DATA_DIR);
    bc_w_main& m = show_main();
    bc_w_view_draft draft;
    key_watch keys;
    set_modal_hook([&](QWidget* w) {
        in_the_draft(w, draft, keys);
        draft.close();
    });
    open_with_parm(&draft, QStringLiteral("#1E#24#3"));
    EXPECT_TRUE(active_and_in_front(&m));
}
TEST_F(desktop_test, the_wav_export_shows_its_result_in_front_with_the_wait_box_gone) {
    bc_w_main& m = show_main();
    silent_speech speech;
    bc_n_broadcast engine(m, speech);
    m.install_engines(nullptr, &engine, nullptr);
    const QString chosen = env.root() + QStringLiteral("/export.wav");
    set_file_dialog_responder([&](const file_dialog_request&) { return file_dialog_answer{1, {chosen}}; });
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        seen = true;
        poll.stop();
        EXPECT_EQ(box->text(), "导出音频文件成功！");
        EXPECT_TRUE(active_and_in_front(box));
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<pqx_w_message*>(top) && top->isVisible()) << "the wait box is gone";
        // Its OK can be clicked.
        if (QAbstractButton* ok = box->defaultButton())
            click_at(middle_of(ok));
        QPointer<QMessageBox> open(box);
        (void)QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 3000);
        EXPECT_TRUE(!open || !open->isVisible()) << "a click on OK closes the box";
        if (open && open->isVisible())
            open->done(0);
    });
    poll.start(50);
    m.wf_broadcast_outwav(QStringLiteral("现在开会"), 1);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(active_and_in_front(&m));
}

TEST_F(desktop_test, the_engine_download_hint_comes_up_in_front_of_the_main_window) {
    // As the start-up opens the main window with no voice installed.
    main = std::make_unique<bc_w_main>();
    main->install_engines(nullptr, nullptr, nullptr);
    open_popup(main.get());
    bc_w_downengine* hint = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<bc_w_downengine*>(top); found && found->isVisible())
                    hint = found;
            return hint != nullptr;
        },
        5000);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(active_and_in_front(hint));
    hint->close();
    EXPECT_TRUE(active_and_in_front(main.get()));
}

TEST_F(desktop_test, the_web_page_window_and_the_contact_card_open_centred_in_front) {
    bc_w_main& m = show_main();
    const std::function<QWidget*()> makers[] = {[] { return new w_openweb; }, [] { return new w_cc; }};
    for (const auto& make : makers) {
        QWidget* w = open_modeless(&m, QStringLiteral("centred"), make);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(active_and_in_front(w));
        const QRect screen = w->screen()->geometry();
        // Both have no frame. The toolkit's own record of the frame may still hold the one the window
        // manager had begun to build (1 x 1) as it first looked.
        const QRect at = w->geometry();
        EXPECT_LE(std::abs(at.center().x() - screen.center().x()), 1) << name_of(w).toStdString();
        EXPECT_LE(std::abs(at.center().y() - screen.center().y()), 1) << name_of(w).toStdString();
        EXPECT_NE(w->windowTitle(), QString()) << "a window without a title shows the program's file name";
        w->close();
        EXPECT_TRUE(active_and_in_front(&m));
    }
}

// The installed program on this desktop with a notification area: every way out ends it at once, cleanly.
TEST(program_exit, each_way_out_ends_the_program_at_once_with_status_0_and_nothing_on_stderr) {
    QTemporaryDir tray_home;
    QProcess tray;
    tray.setProcessEnvironment([&] {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("HOME", tray_home.path());
        return e;
    }());
    tray.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "request",
                                          "--height", "24", "--SetDockType", "true"});
    ASSERT_TRUE(tray.waitForStarted(5000)) << "trayer (scripts/setup installs it)";

    for (const char* way : {"tray menu", "header link", "end of the session"}) {
        SCOPED_TRACE(way);
        installed_program program;
        ASSERT_TRUE(program.prepare());
        ASSERT_TRUE(program.start());
        const x_window main_window = program.main_window;

        // The icon shows in the notification area.
        QRect icon_at;
        (void)QTest::qWaitFor(
            [&] {
                for (const x_window& w : shown_windows("trayer"))
                    if (w.at.width() >= 24)
                        icon_at = QRect(w.at.right() - 23, w.at.top(), 24, 24);
                return !icon_at.isEmpty();
            },
            10000);
        ASSERT_FALSE(icon_at.isEmpty()) << "the icon docks in the notification area";

        // The point to press, on the screen or in a window.
        QPoint exit_at;
        QString in_window;
        const bool by_signal = QLatin1String(way) == QLatin1String("end of the session");
        if (QLatin1String(way) == QLatin1String("tray menu")) {
            const QList<x_window> before = shown_windows("Tolvane");
            xdotool({"mousemove", QString::number(icon_at.center().x()),
                     QString::number(icon_at.center().y()), "click", "3"});
            // The menu opens beside the icon; "退出系统" is its last item. Its place is the one it holds
            // on two looks in a row.
            QRect menu;
            QRect seen;
            (void)QTest::qWaitFor(
                [&] {
                    QRect now;
                    for (const x_window& w : new_windows(before, "Tolvane"))
                        if (w.at.height() > 40)
                            now = w.at;
                    if (!now.isEmpty() && now == seen)
                        menu = now;
                    seen = now;
                    return !menu.isEmpty();
                },
                5000);
            ASSERT_FALSE(menu.isEmpty()) << "the tray menu opens";
            exit_at = QPoint(menu.center().x(), menu.bottom() - 10);
        } else if (!by_signal) {
            exit_at = pbrect(3328, 28, 270, 64).center();
            in_window = main_window.id;
        }
        QElapsedTimer since_release;
        if (by_signal) {
            // The session manager's stop.
            program.process.terminate();
            since_release.start();
        } else {
            // The pointer comes to the item as a hand brings it, and rests there before the press.
            const QStringList within =
                in_window.isEmpty() ? QStringList() : QStringList{"--window", in_window};
            xdotool(QStringList{"mousemove"} + within +
                    QStringList{QString::number(exit_at.x()), QString::number(exit_at.y() - 4)});
            xdotool(QStringList{"mousemove"} + within +
                    QStringList{QString::number(exit_at.x()), QString::number(exit_at.y())});
            QTest::qWait(100);
            xdotool({"mousedown", "1"});
            xdotool({"mouseup", "1"});
            since_release.start();
        }
        const bool ended = program.process.waitForFinished(5000);
        const qint64 took = since_release.elapsed();
        if (!ended)
            program.process.kill(), program.process.waitForFinished(3000);
        ASSERT_TRUE(ended);
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process.exitCode(), 0);
        EXPECT_LE(took, 500);
        EXPECT_EQ(QString::fromUtf8(program.process.readAllStandardError()), QString());
    }
    tray.terminate();
    tray.waitForFinished(3000);
}

}  // namespace
