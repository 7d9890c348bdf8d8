#pragma once
// Opening a window with a parameter and closing it with a result. A modal window makes the opening call
// wait until it closes and answers the text it closed with ("" when it closed without one); a pop-up
// returns at once. The wait ends only when the window closes (or is destroyed): minimising it keeps the
// opener waiting. The window reads its parameter from message() in its "on_open" event, which runs
// before it is shown. A dialog opened either way belongs to the window it was made for, else to the
// window it is opened from (platform/runtime/window_manager.h); a pop-up is given the keys unless it
// shows without activating.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

struct runtime_message {
    QString stringparm;
    double doubleparm = 0;
    QPointer<QObject> powerobjectparm;
};
runtime_message& message();

QString open_with_parm(QWidget* window, const QString& parm = QString(), QObject* powerobject = nullptr);
void open_popup(QWidget* window, const QString& parm = QString(), QObject* powerobject = nullptr);
// False when the window refused to close.
bool close_with_return(QWidget* window, const QString& result);
// The answer a modal window will give when it closes by any way (title bar included), set without
// closing it. close_with_return still overrides it.
void set_return(QWidget* window, const QString& result);

// A modeless pop-up of `owner`, one per `key`: the first call makes it with `make`, opens it with
// open_popup(w, parm, powerobject) and answers it; a call while it is still open raises that one and
// answers it (no new window). It stays usable beside any open modal window, and closes (is destroyed)
// with its owner. `guard`, when given, closes the pop-up as soon as that object is destroyed (a finder
// never outlives the list it searches).
QWidget* open_modeless(QWidget* owner, const QString& key, const std::function<QWidget*()>& make,
                       const QString& parm = {}, QObject* powerobject = nullptr, QObject* guard = nullptr);

// Paints a shown window on the screen now, before the caller goes on: for a box shown just before long
// work that keeps the event loop away. Waits for the window system to map the window (a second at most),
// taking no user input meanwhile.
void paint_now(QWidget* window);

// Tests: called inside the event loop of each modal window right after it is shown; the hook acts on
// the window and closes it. An empty hook removes it.
using modal_hook = std::function<void(QWidget*)>;
void set_modal_hook(modal_hook hook);
