/*
 * Carries out window calls in the Windows style on QWidget objects. showwindow does the main work,
 * and showwindowasync and openicon go through it. A null window is answered with 0, false or
 * nullptr.
 */
#include "platform/shell/window_activation.h"

#include <QApplication>
#include <QWidget>

namespace {

// Compares the top-level window of each ancestor, so a menu whose parent is a button inside the
// owner counts, as does a dialog opened from the owner's dialog.
bool owned_by(const QWidget* child, const QWidget* owner) {
    for (const QWidget* w = child ? child->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w->window() == owner)
            return true;
    return false;
}

}  // namespace

quint32 showwindow(QWidget* hwnd, quint32 ncmdshow) {
    if (!hwnd)
        return 0;
    // Read before the switch, because the result tells the earlier visibility and not success:
    // showing a hidden window returns 0.
    const bool was_visible = hwnd->isVisible();
    switch (ncmdshow) {
        case sw_hide:
            hwnd->hide();
            break;
        case sw_normal:
            hwnd->showNormal();
            hwnd->activateWindow();
            break;
        case sw_maximize:
            hwnd->showMaximized();
            break;
        case sw_shownoactivate:
            // Set only around this one show, so that later shows activate the window again.
            hwnd->setAttribute(Qt::WA_ShowWithoutActivating, true);
            hwnd->show();
            hwnd->setAttribute(Qt::WA_ShowWithoutActivating, false);
            break;
        case sw_minimize:
            hwnd->showMinimized();
            break;
        case sw_restore:
            // Only the minimized bit is cleared, so a window that was maximized comes back
            // maximized; showNormal would drop that state.
            if (hwnd->isMinimized())
                hwnd->setWindowState(hwnd->windowState() & ~Qt::WindowMinimized);
            hwnd->show();
            hwnd->activateWindow();
            break;
        default:
            hwnd->show();
            break;
    }
    return was_visible ? 1 : 0;
}

bool showwindowasync(QWidget* hwnd, quint32 ncmdshow) {
    if (!hwnd)
        return false;
    // Runs at once, and its result is dropped: true means only that there was a window.
    showwindow(hwnd, ncmdshow);
    return true;
}

qint32 setforegroundwindow(QWidget* hwnd) {
    if (!hwnd)
        return 0;
    hwnd->raise();
    hwnd->activateWindow();
    return 1;
}

qint32 openicon(QWidget* hwnd) {
    if (!hwnd)
        return 0;
    if (hwnd->isMinimized())
        showwindow(hwnd, sw_restore);
    return 1;
}

qint32 bringwindowtotop(QWidget* hwnd) {
    if (!hwnd)
        return 0;
    // Raises without activating, unlike setforegroundwindow.
    hwnd->raise();
    return 1;
}

quint32 isiconic(QWidget* hwnd) {
    return hwnd && hwnd->isMinimized() ? 1 : 0;
}

QWidget* getlastactivepopup(QWidget* hwndownder) {
    if (!hwndownder)
        return nullptr;
    // An open popup such as a menu is preferred to a modal dialog; if neither belongs to the
    // owner, the owner itself is returned.
    for (QWidget* w : {QApplication::activePopupWidget(), QApplication::activeModalWidget()})
        if (w && owned_by(w, hwndownder))
            return w;
    return hwndownder;
}
