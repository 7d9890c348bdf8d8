// What the desktop group's tests share: the window manager's view of the screen, real X input, a private
// installation with a shown main window, and the installed program run as a user starts it.
#pragma once

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "mainwindow/broadcast/speech_port.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/testkit/test_env.h"

class QWidget;
class transaction;

// The managed windows bottom to top, as the window manager stacks them.
QList<quint32> stacking();
// The program's window on top of the stack, if the top one is the program's.
QWidget* in_front();
// What the window manager and the toolkit tell of an X window: the names in an atom-list property
// (_NET_WM_ALLOWED_ACTIONS, _NET_WM_WINDOW_TYPE, _NET_WM_STATE), and the window it is transient for (0 for
// none).
QStringList atoms_of(quint32 window, const char* property);
quint32 transient_for(quint32 window);
QString name_of(const QWidget* w);
// Waits (5 s at most) until `w` is both the active window and the one in front.
::testing::AssertionResult active_and_in_front(QWidget* w);

// The X input a person makes, through the XTEST extension.
void xdotool(const QStringList& args);
void click_at(const QPoint& p);
// Where the window's middle is on the screen.
QPoint middle_of(const QWidget* w);
// Moves a top-level window as a person drags it, and waits (3 s at most) until it is there on the X
// server and the toolkit knows it: the window manager makes the move later, and a click before it lands
// where the window was.
::testing::AssertionResult move_to(QWidget* w, const QPoint& frame_at);

// Counts key presses by the window that receives them.
class key_watch : public QObject {
  public:
    key_watch();
    ~key_watch() override;
    QHash<const QWidget*, int> presses;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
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
    void SetUp() override;
    void TearDown() override;
    bc_w_main& show_main();

    test_env env;
    fixed_clock clock{QDateTime(QDate(2024, 3, 6), QTime(9, 30, 20))};
    std::unique_ptr<bc_w_main> main;
};

struct x_window {
    QString id;
    // As xdotool reports it: right for a window without a frame, the frame's offset off for one with.
    QRect at;
    bool operator==(const x_window&) const = default;
};

// The shown windows of an X window class.
QList<x_window> shown_windows(const char* window_class);
// Those of them whose ids `before` doesn't hold: a window there that has moved since is not new.
QList<x_window> new_windows(const QList<x_window>& before, const char* window_class);

// A private installation of the installed program, prepared as scripts/run prepares one, with a named
// organisation so that it starts straight to its main window.
class installed_program {
    QTemporaryDir root;
    QProcessEnvironment run;

  public:
    installed_program();
    ::testing::AssertionResult prepare();
    // The environment the program runs in (its own home, data folder and ODBC ini).
    QProcessEnvironment environment() const { return run; }
    QString home() const { return root.path() + QStringLiteral("/home"); }
    // Starts the program and waits (20 s at most) for its main window.
    ::testing::AssertionResult start(const QStringList& arguments = {});
    // Connects `t`, of this process, to the installation's database.
    bool connect(transaction& t) const;
    // Runs `work` on such a connection and commits, then disconnects.
    ::testing::AssertionResult with_database(const std::function<bool(transaction&)>& work) const;
    x_window main_window;
    QProcess process;
};
