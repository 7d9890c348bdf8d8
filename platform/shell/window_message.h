#pragma once
// Window messages of the program's own windows, bound by number to a window's event of the form
// Q_INVOKABLE qint32 ue_name(quint32 wparam, qint32 lparam) (a void result answers 0).
#include <QtGlobal>

class QObject;

inline constexpr quint32 wm_close = 16;
inline constexpr quint32 wm_command = 273;

// Binds the message to the event of that name; an empty name removes the binding.
void bind_message(QObject* window, quint32 message, const char* event);
// Runs the bound event at once and answers its result; 0 when nothing is bound to the message.
qint32 send_message(QObject* window, quint32 message, quint32 wparam, qint32 lparam);
// Queues the bound event behind what the event loop holds; false when nothing is bound.
bool post_message(QObject* window, quint32 message, quint32 wparam, qint32 lparam);
