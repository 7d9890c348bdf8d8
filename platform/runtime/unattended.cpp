#include "platform/runtime/unattended.h"

#include <QDateTime>
#include <QHash>

#include "platform/runtime/runtime_clock.h"

namespace {

int& depth() {
    static int d = 0;
    return d;
}

unattended_log& log_sink() {
    static unattended_log l;
    return l;
}

// When each notice of the last minute was logged.
QHash<QString, QDateTime>& recent() {
    static QHash<QString, QDateTime> r;
    return r;
}

}  // namespace

unattended_scope::unattended_scope() {
    ++depth();
}

unattended_scope::~unattended_scope() {
    --depth();
}

attended_scope::attended_scope() : saved_(depth()) {
    depth() = 0;
}

attended_scope::~attended_scope() {
    depth() = saved_;
}

bool unattended() {
    return depth() > 0;
}

void set_unattended_log(unattended_log log) {
    log_sink() = std::move(log);
    recent().clear();
}

void unattended_notice(const QString& title, const QString& text, mb_icon icon) {
    static bool logging = false;
    const QDateTime now = runtime_clock::now();
    for (auto it = recent().begin(); it != recent().end();)
        it = it.value() > now || it.value().secsTo(now) >= 60 ? recent().erase(it) : std::next(it);
    const QString key = title + QChar(0) + text;
    if (recent().contains(key))
        return;
    recent().insert(key, now);
    // A log that fails says so through a notice of its own, which must not go to the log again.
    bool logged = false;
    if (log_sink() && !logging) {
        logging = true;
        logged = log_sink()(title, text);
        logging = false;
    }
    if (!logged)
        show_message(title, text, icon);
}
