/*
 * Keeps one program-wide map from window name to maker.
 */
#include "foundation/window_registry.h"

namespace {

std::map<QString, window_maker>& registry() {
    // Made on first use, so registrations that run during static initialisation find it ready.
    static std::map<QString, window_maker> windows;
    return windows;
}

}  // namespace

bool register_window(const QString& name, window_maker make) {
    // emplace keeps the first maker of a name; a second one is ignored and answers false.
    return registry().emplace(name, std::move(make)).second;
}

const std::map<QString, window_maker>& registered_windows() {
    return registry();
}
