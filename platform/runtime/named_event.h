#pragma once
// Events by name: trigger runs the object's event at once, post queues it behind what the event loop
// holds. An event is a Q_INVOKABLE method of the object or one given to it at run time by define_event
// (a page's behaviour on a control another folder builds); the defined one wins. An object without that
// event is left alone and the call answers -1.
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <functional>

// True when the object has an invokable event of that name taking `argc` arguments.
bool has_event(const QObject* object, const char* name, int argc);

// An event given to an object at run time, without arguments. trigger_event(object, name) answers the
// body's value; post_event(object, name) runs it later. Defining a name again replaces the body; an
// empty body removes it. The body goes with the object.
void define_event(QObject* object, const char* name, std::function<long()> body);
// The defined event's body, or an empty function.
std::function<long()> defined_event(const QObject* object, const char* name);
// Queues a call of the defined event; 1 when there is one, -1 otherwise.
int post_defined_event(QObject* object, const char* name);

template <typename... Args>
int trigger_event(QObject* object, const char* name, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        if (const std::function<long()> body = defined_event(object, name))
            return int(body());
    }
    if (!has_event(object, name, sizeof...(Args)))
        return -1;
    return QMetaObject::invokeMethod(object, name, Qt::DirectConnection,
                                     QArgument<Args>(QMetaType::fromType<Args>().name(), args)...)
               ? 1
               : -1;
}

template <typename... Args>
int post_event(QObject* object, const char* name, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        if (defined_event(object, name))
            return post_defined_event(object, name);
    }
    if (!has_event(object, name, sizeof...(Args)))
        return -1;
    return QMetaObject::invokeMethod(object, name, Qt::QueuedConnection,
                                     QArgument<Args>(QMetaType::fromType<Args>().name(), args)...)
               ? 1
               : -1;
}
