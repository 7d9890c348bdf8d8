// The windows on a real X server with a window manager (run by private_desktop.sh): which window is
// active and in front after each opening and closing, where centred windows land, that keys reach the
// window in front, and the tray menu's exit delivered as a real mouse release.
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/program_windows.h"
#include "app/schema.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_w_message.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/broadcast/speech_port.h"
#include "mainwindow/shell/bc_w_downengine.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/shell/connection_state.h"
#include "platform/shell/web_view.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"
#include "windows/broadcasting/bc_w_translate.h"
#include "windows/broadcasting/bc_w_view_draft.h"
#include "windows/frame/w_cc.h"
#include "windows/frame/w_openweb.h"

namespace {

xcb_connection_t* x_connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The managed windows bottom to top, as the window manager stacks them.
QList<quint32> stacking() {
    xcb_connection_t* c = x_connection();
    if (!c)
        return {};
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    free(atom);
    QList<quint32> ids;
    if (reply) {
        const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            ids << w[i];
        free(reply);
    }
    return ids;
}

// The program's window on top of the stack, if the top one is the program's.
QWidget* in_front() {
    const QList<quint32> ids = stacking();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!ids.isEmpty() && w->isVisible() && w->internalWinId() == ids.last())
            return w;
    return nullptr;
}

QString name_of(const QWidget* w) {
    return w ? QStringLiteral("%1 \"%2\"")
                   .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle())
             : QStringLiteral("none");
}

// Waits (5 s at most) until `w` is both the active window and the one in front.
::testing::AssertionResult active_and_in_front(QWidget* w) {
    QTest::qWaitFor([w] { return QApplication::activeWindow() == w && in_front() == w; }, 5000);
    if (QApplication::activeWindow() == w && in_front() == w)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wanted " << name_of(w).toStdString() << "; active "
                                         << name_of(QApplication::activeWindow()).toStdString()
                                         << ", in front " << name_of(in_front()).toStdString();
}

// The X input a person makes, through the XTEST extension.
void xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(p.waitForFinished(5000)) << args.join(' ').toStdString();
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

void click_at(const QPoint& p) {
    xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// Where the window's middle is on the screen.
QPoint middle_of(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

// Counts key presses by the window that receives them.
class key_watch : public QObject {
  public:
    key_watch() { qApp->installEventFilter(this); }
    ~key_watch() override { qApp->removeEventFilter(this); }
    QHash<const QWidget*, int> presses;

  protected:
    // Each key comes first to the window of the screen, then to the widgets in it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && o->isWindowType())
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == o)
                    ++presses[top];
        return false;
    }
};

struct silent_speech : speech_port {
    bool tts_open(QObject*) override { return true; }
    bool tts_setlanguage(unsigned) override { return true; }
    bool tts_setrate(int) override { return true; }
    bool tts_setvolume(int) override { return true; }
    bool tts_play(const QString&) override { return true; }
    bool tts_playwavfile(const QString&) override { return true; }
    bool tts_outwavfile(const QString&, const QString&) override { return true; }
    bool tts_stop() override { return true; }
    bool tts_processmessage() override { return true; }
};

// A private installation and a shown main window, active and in front.
class desktop_test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect());
        ASSERT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
        gs_syspath = env.data_folder();
        gs_sysname = QStringLiteral("校园广播");
        gb_right5 = gb_right6 = gb_right7 = gb_right8 = true;
        set_connection_probe([](quint32&) { return false; });
        web_view::set_engine_factory([](QWidget*) { return nullptr; });
        mark_program_windows();
    }
    void TearDown() override {
        set_modal_hook({});
        set_file_dialog_responder({});
        web_view::set_engine_factory({});
        set_connection_probe({});
        main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bc_w_main& show_main() {
        main = std::make_unique<bc_w_main>();
        main->install_engines(nullptr, nullptr, nullptr);
        main->show();
        EXPECT_TRUE(active_and_in_front(main.get()));
        return *main;
    }

    test_env env;
    fixed_clock clock{QDateTime(QDate(2024, 3, 6), QTime(9, 30, 20))};
    std::unique_ptr<bc_w_main> main;
};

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
    QTest::qWaitFor([t] { return t->ole_ie->engine() && t->ole_ie->current() == t->ole_ie->engine(); }, 5000);
    ASSERT_NE(t->ole_ie->engine(), nullptr) << "the page shows in the web engine";
    EXPECT_TRUE(active_and_in_front(t));
    xdotool({"type", "--delay", "1", "xyz"});
    QTest::qWaitFor([&] { return keys.presses.value(t) >= 3; }, 3000);
    EXPECT_EQ(keys.presses.value(t), 3) << "keys reach the window in front";
    EXPECT_EQ(keys.presses.value(&draft), 0);

    // A person moves it aside and clicks from one to the other and back.
    const QRect screen = t->screen()->geometry();
    t->move(screen.right() - t->frameGeometry().width(), screen.bottom() - t->frameGeometry().height());
    QTest::qWaitFor([&] { return !t->frameGeometry().contains(draft.mapToGlobal(QPoint(10, 10))); }, 2000);
    click_at(draft.mapToGlobal(QPoint(10, 10)));
    QTest::qWaitFor([&] { return QApplication::activeWindow() == &draft; }, 5000);
    EXPECT_EQ(QApplication::activeWindow(), &draft);
    click_at(middle_of(t->st_1));
    EXPECT_TRUE(active_and_in_front(t));
    keys.presses.clear();
    xdotool({"type", "--delay", "1", "ab"});
    QTest::qWaitFor([&] { return keys.presses.value(t) >= 2; }, 3000);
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
        QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 3000);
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
    QTest::qWaitFor(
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
        const QRect at = w->frameGeometry();
        EXPECT_LE(std::abs(at.center().x() - screen.center().x()), 1) << name_of(w).toStdString();
        EXPECT_LE(std::abs(at.center().y() - screen.center().y()), 1) << name_of(w).toStdString();
        EXPECT_NE(w->windowTitle(), QString()) << "a window without a title shows the program's file name";
        w->close();
        EXPECT_TRUE(active_and_in_front(&m));
    }
}

struct x_window {
    QString id;
    // As xdotool reports it: right for a window without a frame, the frame's offset off for one with.
    QRect at;
    bool operator==(const x_window&) const = default;
};

// The shown windows of an X window class.
QList<x_window> shown_windows(const char* window_class) {
    QProcess find;
    find.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class",
                                           QStringLiteral("^%1$").arg(QLatin1String(window_class))});
    find.waitForFinished(3000);
    QList<x_window> found;
    for (const QString& id :
         QString::fromUtf8(find.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        QProcess geometry;
        geometry.start(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id});
        geometry.waitForFinished(3000);
        QHash<QString, int> v;
        for (const QString& line : QString::fromUtf8(geometry.readAllStandardOutput()).split('\n'))
            if (line.contains('='))
                v[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        found << x_window{id, QRect(v["X"], v["Y"], v["WIDTH"], v["HEIGHT"])};
    }
    return found;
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
        QTemporaryDir root;
        const QString home = root.path() + "/home";
        QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
        run.insert("HOME", home);
        run.insert("XDG_CONFIG_HOME", home + "/.config");
        run.insert("XDG_DATA_HOME", home + "/.local/share");
        run.insert("XDG_RUNTIME_DIR", root.path() + "/run");
        run.insert("ODBCINI", home + "/.odbc.ini");
        run.insert("TOLVANE_AUDIO_OUTPUT", "null");
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_TRUE(QDir().mkpath(root.path() + "/run"));
        QFile::setPermissions(root.path() + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess prepare;
        prepare.setProcessEnvironment(run);
        prepare.start(QStringLiteral(PREPARE_PROGRAM), {"--source", QStringLiteral(TOLVANE_DATA_DIR)});
        ASSERT_TRUE(prepare.waitForFinished(30000));
        ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();
        {
            // A named organisation: the program starts straight to its main window.
            const QByteArray own_ini = qgetenv("ODBCINI");
            qputenv("ODBCINI", (home + "/.odbc.ini").toUtf8());
            transaction t;
            t.dsn = QStringLiteral("Tolvanedata");
            t.logid = QStringLiteral("Admin");
            ASSERT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
            ASSERT_TRUE(t.execute(QStringLiteral("update bc_t_parm set parmvalue = ? where parmid = 3"),
                                  {QStringLiteral("示范学校")}));
            t.commit();
            t.disconnect();
            qputenv("ODBCINI", own_ini);
        }

        QProcess program;
        program.setProcessEnvironment(run);
        program.start(QStringLiteral(MAIN_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(5000));

        // The main window shows, and the icon in the notification area.
        x_window main_window;
        QTest::qWaitFor(
            [&] {
                // The largest: the splash may still show beside it.
                for (const x_window& w : shown_windows("Tolvane"))
                    if (w.at.width() > 600 && w.at.width() > main_window.at.width())
                        main_window = w;
                return !main_window.id.isEmpty();
            },
            20000);
        ASSERT_FALSE(main_window.id.isEmpty()) << program.readAllStandardError().toStdString();
        QRect icon_at;
        QTest::qWaitFor(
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
            // The menu opens beside the icon; "退出系统" is its last item.
            QRect menu;
            QTest::qWaitFor(
                [&] {
                    for (const x_window& w : shown_windows("Tolvane"))
                        if (!before.contains(w) && w.at.height() > 40)
                            menu = w.at;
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
            program.terminate();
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
        const bool ended = program.waitForFinished(5000);
        const qint64 took = since_release.elapsed();
        if (!ended)
            program.kill(), program.waitForFinished(3000);
        ASSERT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_LE(took, 500);
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), QString());
    }
    tray.terminate();
    tray.waitForFinished(3000);
}

}  // namespace

int main(int argc, char** argv) {
    // Only on the private display that private_desktop.sh makes: never on the user's own screen.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY") ||
        qEnvironmentVariableIsEmpty("TOLVANE_PRIVATE_DESKTOP")) {
        fprintf(stderr, "desktop_tests run only under platform/testkit/private_desktop.sh\n");
        return 1;
    }
    qputenv("TOLVANE_AUDIO_OUTPUT", "null");
    QApplication app(argc, argv);
    install_program_look();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
