/*
 * Keeps the bodies given at run time in one table, by object and then by name, and finds invokable
 * methods through the object's meta-object. Defining, looking up and posting share that table, and
 * an object's entry goes when the object is destroyed.
 */
#include "platform/runtime/named_event.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

using bodies = QHash<QByteArray, std::function<long()>>;

QHash<const QObject*, bodies>& defined() {
    static QHash<const QObject*, bodies> d;
    return d;
}

}  // namespace

bool has_event(const QObject* object, const char* name, int argc) {
    if (!object || !name)
        return false;
    const QMetaObject* mo = object->metaObject();
    const QByteArray wanted(name);
    // Inherited methods count too; only the number of arguments is compared, not their types.
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() == wanted && m.parameterCount() == argc)
            return true;
    }
    return false;
}

void define_event(QObject* object, const char* name, std::function<long()> body) {
    if (!object || !name)
        return;
    if (!body) {
        auto it = defined().find(object);
        if (it != defined().end())
            it->remove(QByteArray(name));
        return;
    }
    // Connected once per object, since removing a name keeps the object's entry, even an empty
    // one. Without this cleanup a new object at the same address would inherit the old bodies.
    if (!defined().contains(object))
        QObject::connect(object, &QObject::destroyed, [object] { defined().remove(object); });
    defined()[object][QByteArray(name)] = std::move(body);
}

std::function<long()> defined_event(const QObject* object, const char* name) {
    if (!object || !name)
        return {};
    const auto it = defined().constFind(object);
    return it == defined().constEnd() ? std::function<long()>() : it->value(QByteArray(name));
}

int post_defined_event(QObject* object, const char* name) {
    if (!defined_event(object, name))
        return -1;
    // Looked up again when it runs: a body replaced or removed meanwhile is the one that counts.
    QTimer::singleShot(0, object, [object, event = QByteArray(name)] {
        // This is a copy, so the body may redefine or remove its own event while it runs.
        if (const std::function<long()> body = defined_event(object, event.constData()))
            body();
    });
    return 1;
}
