/*
 * Compares what the toolkit believes about its windows with what the X server and window manager
 * report, and drives them with input sent by xdotool. Property reads use the toolkit's own X
 * connection; clicks and keys come from separate processes, so their effects arrive later as
 * events and a test must wait for them. A fixture test gets its state from SetUp, opens the main
 * window on request, and has the process-wide hooks cleared by TearDown. Alongside this, the real
 * program can be run in a private home: prepare() fills it, then start() finds the window by its X
 * class.
 */
#include "program/tests/desktop_fixture.h"

#include <xcb/xcb.h>
#include <algorithm>
#include <cstdlib>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstring>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/program_windows.h"
#include "app/schema.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/paste_guard.h"
#include "platform/shell/connection_state.h"
#include "platform/shell/web_view.h"
#include "platform/sql/transaction.h"

namespace {


// Null when the toolkit doesn't run on X11. The connection belongs to the toolkit, so callers must
// not close it.
xcb_connection_t* x_connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The 0 makes the server create a name it doesn't know, so a misspelt property reads as empty
// instead of failing here.
xcb_atom_t atom_named(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t id = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(a);
    return id;
}

// Reads 32-bit values only. The limit of 4096 counts such values, while the reply's length is in
// bytes, hence the division by 4: 12 bytes are 3 window ids. A property that is missing or of
// another type gives an empty list.
QList<quint32> property_values(quint32 window, const char* property, xcb_atom_t type) {
    xcb_connection_t* c = x_connection();
    QList<quint32> values;
    if (!c)
        return values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom_named(c, property), type, 0, 4096), nullptr);
    // Null when the request failed, for example because the window is already gone; that looks the
    // same to callers as an empty property.
    if (reply) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values << v[i];
        free(reply);
    }
    return values;
}

}  // namespace

QList<quint32> stacking() {
    xcb_connection_t* c = x_connection();
    if (!c)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    return property_values(root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
}

QStringList atoms_of(quint32 window, const char* property) {
    xcb_connection_t* c = x_connection();
    if (!c)
        return {};
    QStringList names;
    for (quint32 a : property_values(window, property, XCB_ATOM_ATOM)) {
        xcb_get_atom_name_reply_t* n = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
        if (n) {
            // The name in the reply has no terminating zero, so its length must be passed.
            names << QString::fromLatin1(xcb_get_atom_name_name(n), xcb_get_atom_name_name_length(n));
            free(n);
        }
    }
    return names;
}

quint32 transient_for(quint32 window) {
    const QList<quint32> v = property_values(window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
    return v.isEmpty() ? 0 : v.first();
}

// Uses internalWinId() because winId() would create a native window for any widget that has none
// yet, and so change what is being looked at.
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

::testing::AssertionResult active_and_in_front(QWidget* w) {
    (void)QTest::qWaitFor([w] { return QApplication::activeWindow() == w && in_front() == w; }, 5000);
    // The state is read again after the wait, whose own result is dropped, so success rests on how
    // things stand now and not on an earlier poll.
    if (QApplication::activeWindow() == w && in_front() == w)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wanted " << name_of(w).toStdString() << "; active "
                                         << name_of(QApplication::activeWindow()).toStdString()
                                         << ", in front " << name_of(in_front()).toStdString();
}

// A failed ASSERT leaves only this function: the test is marked as failed but its caller carries
// on. No toolkit events are handled while this blocks, so the input takes effect once the caller
// waits.
void xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(p.waitForFinished(5000)) << args.join(' ').toStdString();
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Move and click go in one command, so the click follows the move without a second process start
// between them.
void click_at(const QPoint& p) {
    xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

QPoint middle_of(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

key_watch::key_watch() {
    // A filter on the application sees events before their receivers do, so counting covers all
    // windows from construction on.
    qApp->installEventFilter(this);
}
key_watch::~key_watch() {
    qApp->removeEventFilter(this);
}
// Each key comes first to the window of the screen, then to the widgets in it.
bool key_watch::eventFilter(QObject* o, QEvent* e) {
    // Counting only at the window object keeps one press from being counted again as it passes on
    // to the widgets inside.
    if (e->type() == QEvent::KeyPress && o->isWindowType())
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == o)
                ++presses[top];
    // False lets the event go on, so watching doesn't change what the keys do.
    return false;
}

::testing::AssertionResult move_to(QWidget* w, const QPoint& frame_at) {
    xcb_connection_t* c = x_connection();
    if (!c)
        return ::testing::AssertionFailure() << "no X connection";
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    w->move(frame_at);
    QPoint on_server;
    const auto there = [&] {
        // Translating the window's own origin to the root gives its true place, even when the
        // window manager has put it inside a frame window.
        xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, w->internalWinId(), root, 0, 0), nullptr);
        if (!r)
            return false;
        on_server = QPoint(r->dst_x, r->dst_y);
        free(r);
        // Where it was asked for, give or take its frame (which the toolkit may not have known of when
        // asked), and the toolkit told of it.
        const QPoint margin = w->geometry().topLeft() - w->frameGeometry().topLeft();
        // With a frame asked for at (20, 100) and margins of (1, 24), a client area at (21, 124)
        // gives an offset of (0, 0). If the client area itself landed at (20, 100), the offset is
        // (-1, -24), still within the margin plus 2.
        const QPoint off = on_server - margin - frame_at;
        return std::abs(off.x()) <= margin.x() + 2 && std::abs(off.y()) <= margin.y() + 2 &&
               w->geometry().topLeft() == on_server && w->mapToGlobal(QPoint(0, 0)) == on_server;
    };
    if (QTest::qWaitFor(there, 3000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name_of(w).toStdString() << " is at " << on_server.x() << ","
                                         << on_server.y() << " on the server, at " << w->geometry().x() << ","
                                         << w->geometry().y() << " in a frame at " << w->frameGeometry().x()
                                         << "," << w->frameGeometry().y() << " for the toolkit";
}

// When an ASSERT fails here GoogleTest skips the test body but still runs TearDown, which
// therefore has to work without a main window.
void desktop_test::SetUp() {
    ASSERT_TRUE(env.connect());
    ASSERT_TRUE(schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
    gs_syspath = env.data_folder();
    gs_sysname = QStringLiteral("校园广播");
    gb_right5 = gb_right6 = gb_right7 = gb_right8 = true;
    set_connection_probe([](quint32&) { return false; });
    // No page gets a web engine by default. A test that needs a real one sets an empty factory
    // again after show_main().
    web_view::set_engine_factory([](QWidget*) { return nullptr; });
    mark_program_windows();
}
void desktop_test::TearDown() {
    // These hooks outlive the test object and may hold references to a test's locals, so they must
    // be gone before the next test.
    set_modal_hook({});
    set_file_dialog_responder({});
    web_view::set_engine_factory({});
    set_connection_probe({});
    main.reset();
    // Objects given to deleteLater() would otherwise wait for an event loop and could live on into
    // the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
bc_w_main& desktop_test::show_main() {
    main = std::make_unique<bc_w_main>();
    main->install_engines(nullptr, nullptr, nullptr);
    main->show();
    // EXPECT, not ASSERT, because a function that returns a reference can't leave early; the test
    // goes on with a failure noted.
    EXPECT_TRUE(active_and_in_front(main.get()));
    return *main;
}

QList<x_window> shown_windows(const char* window_class) {
    QProcess find;
    // xdotool takes the class as a regular expression; the anchors keep out classes that merely
    // contain the name.
    find.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class",
                                           QStringLiteral("^%1$").arg(QLatin1String(window_class))});
    find.waitForFinished(3000);
    QList<x_window> found;
    for (const QString& id :
         QString::fromUtf8(find.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        QProcess geometry;
        geometry.start(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id});
        geometry.waitForFinished(3000);
        // Filled from lines such as WIDTH=800. Keys that are absent read as 0, so a window that
        // vanished after the search gets an empty rectangle.
        QHash<QString, int> v;
        for (const QString& line : QString::fromUtf8(geometry.readAllStandardOutput()).split('\n'))
            if (line.contains('='))
                v[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        found << x_window{id, QRect(v["X"], v["Y"], v["WIDTH"], v["HEIGHT"])};
    }
    return found;
}

QList<x_window> new_windows(const QList<x_window>& before, const char* window_class) {
    QList<x_window> found;
    for (const x_window& w : shown_windows(window_class))
        if (std::none_of(before.begin(), before.end(), [&](const x_window& b) { return b.id == w.id; }))
            found << w;
    return found;
}

// Only sets up the environment; the folders it names are made in prepare(). The process takes its
// copy at the end, so later changes to `run` would not reach it.
installed_program::installed_program() {
    const QString h = home();
    run = QProcessEnvironment::systemEnvironment();
    run.insert("HOME", h);
    run.insert("XDG_CONFIG_HOME", h + "/.config");
    run.insert("XDG_DATA_HOME", h + "/.local/share");
    run.insert("XDG_RUNTIME_DIR", root.path() + "/run");
    run.insert("ODBCINI", h + "/.odbc.ini");
    run.insert("TOLVANE_AUDIO_OUTPUT", "null");
    process.setProcessEnvironment(run);
}

::testing::AssertionResult installed_program::prepare() {
    const QString h = home();
    if (!QDir().mkpath(h) || !QDir().mkpath(root.path() + "/run"))
        return ::testing::AssertionFailure() << "no private home";
    // The XDG rules ask for a runtime folder that only its owner can use.
    QFile::setPermissions(root.path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess prepare;
    prepare.setProcessEnvironment(run);
    prepare.start(QStringLiteral(PREPARE_PROGRAM), {"--source", QStringLiteral(TOLVANE_DATA_DIR)});
    if (!prepare.waitForFinished(30000) || prepare.exitCode() != 0)
        return ::testing::AssertionFailure() << "tolvane-prepare: " << prepare.readAllStandardError().toStdString();
    // A named organisation: the program starts straight to its main window.
    return with_database([](transaction& t) {
        return t.execute(QStringLiteral("update bc_t_parm set parmvalue = ? where parmid = 3"),
                         {QStringLiteral("示范学校")});
    });
}

bool installed_program::connect(transaction& t) const {
    // The file is reached by the driver's name, not the data source's, which the driver manager of a test
    // with its own ini has read.
    t.dsn = QStringLiteral("DRIVER=SQLite3;Database=%1/.local/share/Tolvane/Tolvanedata.db").arg(home());
    // This path must agree with XDG_DATA_HOME as set in the constructor.
    return t.connect();
}

::testing::AssertionResult installed_program::with_database(
    const std::function<bool(transaction&)>& work) const {
    transaction t;
    // Each step runs only if the one before succeeded, so failed work is not committed.
    const bool done = connect(t) && work(t) && t.commit();
    // Kept before disconnecting, which might replace the error text.
    const QString why = t.sqlerrtext;
    t.disconnect();
    if (!done)
        return ::testing::AssertionFailure() << "the installation's database: " << why.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult installed_program::start(const QStringList& arguments) {
    // The program keeps running after this returns. `process` is declared after `root`, so it is
    // destroyed first, and the program is killed before its home is deleted.
    process.start(QStringLiteral(MAIN_PROGRAM), arguments);
    if (!process.waitForStarted(5000))
        return ::testing::AssertionFailure() << "the program does not start";
    // Forgets the window of an earlier start, which would otherwise end the wait at once.
    main_window = {};
    (void)QTest::qWaitFor(
        [&] {
            // The largest: the splash may still show beside it.
            for (const x_window& w : shown_windows("Tolvane"))
                if (w.at.width() > 600 && w.at.width() > main_window.at.width())
                    main_window = w;
            // The wait ends at the first look that finds a window wider than 600. Among windows
            // 500, 640 and 1000 wide, the first is passed over and the last is kept.
            return !main_window.id.isEmpty();
        },
        20000);
    if (main_window.id.isEmpty())
        return ::testing::AssertionFailure() << "no main window: " << process.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

int main(int argc, char** argv) {
    // Only on the private display that private_desktop.sh makes: never on the user's own screen.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY") ||
        qEnvironmentVariableIsEmpty("TOLVANE_PRIVATE_DESKTOP")) {
        fprintf(stderr, "desktop_tests run only under platform/testkit/private_desktop.sh\n");
        return 1;
    }
    // Set before the application object exists, so code that reads it during start-up finds it.
    qputenv("TOLVANE_AUDIO_OUTPUT", "null");
    QApplication app(argc, argv);
    install_program_look();
    install_paste_guard();
    ::testing::InitGoogleTest(&argc, argv);
    // Runs while `app` is alive, as widgets need; its result becomes the exit code.
    return RUN_ALL_TESTS();
}
