/*
 * Turns Qt key presses into virtual-key codes for the controls' key-down handlers, and Enter into
 * Tab on request.
 */
#include "foundation/control_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/datawindow/virtual_key.h"

bool is_enter(int key) {
    return key == 13;
}

void press_tab(QWidget* control) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack.
    QCoreApplication::sendEvent(control, &tab);
}

long enter_as_tab(QWidget* control, bool on, int key) {
    if (!on || !is_enter(key))
        return 0;
    press_tab(control);
    return 1;
}

bool offer_key(QKeyEvent* e, const std::function<long(int, uint)>& keydown) {
    const int vk = virtual_key(e->key());
    if (!vk || keydown(vk, key_flags(e->modifiers())) != 1)
        return false;
    e->accept();
    return true;
}
