/*
 * Stores each binding as a dynamic property on the window itself and resolves it to a method
 * through the meta-object on every call. send_message() and post_message() share that lookup, so a
 * rebinding takes effect with the next call, and they differ in when the method runs.
 */
#include "platform/shell/window_message.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QVariant>

namespace {

QByteArray binding_key(quint32 message) {
    return "tolvane_message_" + QByteArray::number(message);
}

QMetaMethod bound_event(const QObject* window, quint32 message) {
    if (!window)
        return {};
    const QByteArray name = window->property(binding_key(message).constData()).toByteArray();
    if (name.isEmpty())
        return {};
    const QMetaObject* mo = window->metaObject();
    // The signature must match as well as the name, so overloads with other parameters are passed
    // over. Inherited methods come first in the index and are therefore tried first. A bound name
    // without a match behaves like no binding.
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() == name && m.parameterCount() == 2 && m.parameterType(0) == QMetaType::UInt &&
            m.parameterType(1) == QMetaType::Int)
            return m;
    }
    return {};
}

}  // namespace

void bind_message(QObject* window, quint32 message, const char* event) {
    if (!window)
        return;
    const QByteArray key = binding_key(message);
    // Setting an invalid QVariant removes a dynamic property altogether.
    if (!event || !*event)
        window->setProperty(key.constData(), QVariant());
    else
        window->setProperty(key.constData(), QByteArray(event));
}

qint32 send_message(QObject* window, quint32 message, quint32 wparam, qint32 lparam) {
    const QMetaMethod m = bound_event(window, message);
    if (!m.isValid())
        return 0;
    // A result can be collected only from a method that returns an int, and only in a direct call;
    // other methods run below and answer 0.
    if (m.returnType() == QMetaType::Int) {
        qint32 result = 0;
        m.invoke(window, Qt::DirectConnection, Q_RETURN_ARG(qint32, result), Q_ARG(quint32, wparam),
                 Q_ARG(qint32, lparam));
        return result;
    }
    m.invoke(window, Qt::DirectConnection, Q_ARG(quint32, wparam), Q_ARG(qint32, lparam));
    return 0;
}

bool post_message(QObject* window, quint32 message, quint32 wparam, qint32 lparam) {
    const QMetaMethod m = bound_event(window, message);
    if (!m.isValid())
        return false;
    // Runs later in the window's thread; the arguments are copied into the event and a result is
    // lost.
    return m.invoke(window, Qt::QueuedConnection, Q_ARG(quint32, wparam), Q_ARG(qint32, lparam));
}
