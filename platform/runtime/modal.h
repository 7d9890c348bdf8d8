#pragma once
// Opening a window with a parameter and closing it with a result. A modal window makes the opening call
// wait until it closes and answers the text it closed with ("" when it closed without one); a pop-up
// returns at once. The window reads its parameter from message() in its "on_open" event, which runs
// before it is shown.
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

// Tests: called inside the event loop of each modal window right after it is shown; the hook acts on
// the window and closes it. An empty hook removes it.
using modal_hook = std::function<void(QWidget*)>;
void set_modal_hook(modal_hook hook);
