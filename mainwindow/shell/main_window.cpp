/*
 * Keeps living main windows in registration order and answers with the last, or null when empty;
 * registering one twice leaves its position unchanged.
 */
#include "mainwindow/shell/main_window.h"

#include <QList>

namespace {

QList<bc_w_main*>& alive() {
    static QList<bc_w_main*> windows;
    return windows;
}

}  // namespace

bc_w_main* main_window() {
    return alive().isEmpty() ? nullptr : alive().last();
}

void register_main_window(bc_w_main* window) {
    if (window && !alive().contains(window))
        alive().append(window);
}

void unregister_main_window(bc_w_main* window) {
    alive().removeAll(window);
}
