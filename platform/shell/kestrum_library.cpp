/*
 * Binds each call to the outside library at run time. A public function asks for its entry by
 * name, which loads the library if no handle is held yet, then calls it and converts the text both
 * ways. The handle, the search names and the last error live in one state shared by the process,
 * without a lock.
 */
#include "platform/shell/kestrum_library.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>

#include "platform/runtime/text_codec.h"

namespace {

const char* const library_name = "libKestrum.so";

struct library_state {
    QStringList names;
    void* handle = nullptr;
    QString error;
};

library_state& state() {
    static library_state s;
    return s;
}

// applicationDirPath() needs the application object; before that exists the plain name is the sole
// candidate.
QStringList default_names() {
    QStringList names;
    if (QCoreApplication::instance())
        names << QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(library_name);
    names << QLatin1String(library_name);
    return names;
}

// The entry, loading the library first when needed; nullptr and the reason in state().error otherwise.
void* entry(const char* name) {
    library_state& s = state();
    if (!s.handle) {
        // A failed load isn't remembered: the handle stays null, so the next call tries the names
        // again.
        const QStringList names = s.names.isEmpty() ? default_names() : s.names;
        QString reasons;
        for (const QString& n : names) {
            s.handle = ::dlopen(QFile::encodeName(n).constData(), RTLD_NOW | RTLD_LOCAL);
            if (s.handle)
                break;
            // dlerror() describes the latest failure, so it is collected before the next name is
            // tried.
            reasons += QLatin1String("\n") + QString::fromLocal8Bit(::dlerror());
        }
        if (!s.handle) {
            s.error = QStringLiteral("调用外部函数 %1 出错：无法载入库 %2")
                          .arg(QLatin1String(name), QLatin1String(library_name)) +
                      reasons;
            return nullptr;
        }
    }
    void* f = ::dlsym(s.handle, name);
    if (!f)
        s.error = QStringLiteral("调用外部函数 %1 出错：库 %2 中没有这个入口")
                      .arg(QLatin1String(name), QLatin1String(library_name));
    return f;
}

// F must match the library's real signature, as dlsym gives a bare address and nothing checks the
// type.
template <typename F>
F* function(const char* name) {
    return reinterpret_cast<F*>(entry(name));
}

// A null answer becomes an empty string, which is still a value; nullopt is what callers get for a
// missing library or entry.
std::optional<QString> text_answer(const char* answer) {
    if (!answer)
        return QString();
    return text_codec::from_gbk(QByteArray(answer));
}

}  // namespace

std::optional<QString> kestrum_library::zq_getpy(const QString& value, qint32 flag) {
    auto* f = function<const char*(const char*, int)>("ZQ_GetPY");
    if (!f)
        return std::nullopt;
    // The converted argument lives until the whole expression ends, so the answer is decoded while
    // that buffer still exists.
    return text_answer(f(text_codec::to_gbk(value).constData(), flag));
}

std::optional<QString> kestrum_library::zq_getmac(qint32 cardindex) {
    auto* f = function<const char*(int)>("ZQ_GetMAC");
    if (!f)
        return std::nullopt;
    return text_answer(f(cardindex));
}

std::optional<bool> kestrum_library::zq_ping(const QString& address, qint32 timeout) {
    auto* f = function<unsigned char(const char*, int)>("ZQ_Ping");
    if (!f)
        return std::nullopt;
    return f(text_codec::to_gbk(address).constData(), timeout) != 0;
}

std::optional<QString> kestrum_library::zq_localip() {
    auto* f = function<const char*()>("ZQ_LocalIP");
    if (!f)
        return std::nullopt;
    return text_answer(f());
}

QString kestrum_library::last_error() {
    return state().error;
}

// Entries are looked up afresh on each call, so no stored function pointer outlives the unloaded
// library.
void kestrum_library::set_search_names(const QStringList& names) {
    library_state& s = state();
    if (s.handle)
        ::dlclose(s.handle);
    s.handle = nullptr;
    s.names = names;
    s.error.clear();
}
