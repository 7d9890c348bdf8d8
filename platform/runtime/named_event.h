#pragma once
// Events by name: trigger runs the object's Q_INVOKABLE event at once, post queues it behind what the
// event loop holds. An object without that event is left alone and the call answers -1.
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

// True when the object has an invokable event of that name taking `argc` arguments.
bool has_event(const QObject* object, const char* name, int argc);

template <typename... Args>
int trigger_event(QObject* object, const char* name, const Args&... args) {
    if (!has_event(object, name, sizeof...(Args)))
        return -1;
    return QMetaObject::invokeMethod(object, name, Qt::DirectConnection,
                                     QArgument<Args>(QMetaType::fromType<Args>().name(), args)...)
               ? 1
               : -1;
}

template <typename... Args>
int post_event(QObject* object, const char* name, const Args&... args) {
    if (!has_event(object, name, sizeof...(Args)))
        return -1;
    return QMetaObject::invokeMethod(object, name, Qt::QueuedConnection,
                                     QArgument<Args>(QMetaType::fromType<Args>().name(), args)...)
               ? 1
               : -1;
}
