#include "platform/runtime/named_event.h"

bool has_event(const QObject* object, const char* name, int argc) {
    if (!object || !name)
        return false;
    const QMetaObject* mo = object->metaObject();
    const QByteArray wanted(name);
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() == wanted && m.parameterCount() == argc)
            return true;
    }
    return false;
}
