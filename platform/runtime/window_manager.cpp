#include "platform/runtime/window_manager.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t* x_connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

QByteArray property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr);
    QByteArray value;
    if (reply) {
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
        free(reply);
    }
    return value;
}

// Openbox gives every dialog a minimise box and heeds no Motif hint against it; it leaves the box off
// a toolbar only. Other window managers take the dialog type and the Motif hints the toolkit sets.
bool minimises_every_dialog() {
    xcb_connection_t* c = x_connection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray check = property(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() < 4)
        return false;
    xcb_window_t wm = 0;
    std::memcpy(&wm, check.constData(), sizeof wm);
    return property(c, wm, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING")) == "Openbox";
}

bool program_window(const QWidget* w) {
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool shown(const QWidget* w) {
    return w && w->isVisible() && !w->isMinimized();
}

// The program's windows by their last activation, the latest first.
QList<QPointer<QWidget>>& used() {
    static QList<QPointer<QWidget>> u;
    return u;
}

class window_watch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::WindowActivate && program_window(w)) {
            used().removeAll(nullptr);
            used().removeAll(w);
            used().prepend(w);
        } else if (e->type() == QEvent::Show && w->isWindow() && w->windowType() == Qt::Dialog &&
                   !w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint) && minimises_every_dialog()) {
            // Shown, not yet mapped: the window manager reads the type once, as it takes the window.
            // The attribute is set again for a window made anew since.
            w->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
            w->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
        }
        return false;
    }
};

QWindow* handle_of(QWidget* w) {
    return w ? w->window()->windowHandle() : nullptr;
}

// The window manager keeps a modal window above the other dialogs of its family, and so a pop-up that a
// modal window opened goes behind it when that window is raised. Whenever the stack changes, a dialog
// is raised again above the window it belongs to, unless another modal window waits in front of that
// one (which is to stay in front).
class stacking_watch : public QAbstractNativeEventFilter {
  public:
    explicit stacking_watch(xcb_connection_t* c)
        : c_(c),
          root_(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root),
          stacking_(atom(c, "_NET_CLIENT_LIST_STACKING")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        if (p->window == root_ && p->atom == stacking_ && !queued_) {
            // Not inside the toolkit's own handling of the event.
            queued_ = true;
            QMetaObject::invokeMethod(
                qApp, [this] { keep_dialogs_above_owners(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void keep_dialogs_above_owners() {
        queued_ = false;
        const QByteArray list = property(c_, root_, stacking_, XCB_ATOM_WINDOW);
        QList<xcb_window_t> ids(list.size() / qsizetype(sizeof(xcb_window_t)));
        std::memcpy(ids.data(), list.constData(), size_t(ids.size()) * sizeof(xcb_window_t));
        // A raise the window manager doesn't carry out (the stack stays as it was) is asked for a few
        // times only.
        if (ids != asked_) {
            asked_.clear();
            tries_ = 0;
        } else if (tries_ >= 3) {
            return;
        }
        const QWidget* modal = QApplication::activeModalWidget();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QWidget* owner = w->windowType() == Qt::Dialog && shown(w) ? owner_of(w) : nullptr;
            if (!shown(owner) || (modal && modal != owner))
                continue;
            const qsizetype at = ids.indexOf(xcb_window_t(w->internalWinId()));
            const qsizetype under = ids.indexOf(xcb_window_t(owner->internalWinId()));
            if (at >= 0 && under > at) {
                w->raise();
                asked_ = ids;
                ++tries_;
            }
        }
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t stacking_;
    bool queued_ = false;
    QList<xcb_window_t> asked_;
    int tries_ = 0;
};

}  // namespace

void manage_program_windows() {
    static window_watch* watch = nullptr;
    if (!watch && qApp) {
        watch = new window_watch(qApp);
        qApp->installEventFilter(watch);
        if (xcb_connection_t* c = x_connection())
            qApp->installNativeEventFilter(new stacking_watch(c));
    }
}

QWidget* opener_window(const QWidget* except) {
    manage_program_windows();
    const auto fits = [except](QWidget* w) { return w && w != except && program_window(w) && shown(w); };
    if (QWidget* active = QApplication::activeWindow(); fits(active))
        return active;
    if (QWidget* modal = QApplication::activeModalWidget(); fits(modal))
        return modal;
    for (const QPointer<QWidget>& w : used())
        if (fits(w))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (fits(w) && w->windowType() == Qt::Window)
            return w;
    return nullptr;
}

QWidget* owner_of(const QWidget* window) {
    QWindow* own = window ? window->windowHandle() : nullptr;
    QWindow* parent = own ? own->transientParent() : nullptr;
    if (!parent)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == parent)
            return w;
    return nullptr;
}

void set_owner(QWidget* window, QWidget* owner) {
    if (!window || !window->isWindow())
        return;
    if (!window->windowHandle())
        window->winId();
    QWindow* own = window->windowHandle();
    QWindow* parent = owner && owner->window() != window ? handle_of(owner) : nullptr;
    if (!own || own->transientParent() == parent)
        return;
    own->setTransientParent(parent);
    // The toolkit tells the window manager only as the window shows, and only of a dialog.
    xcb_connection_t* c = x_connection();
    if (!c || !window->isVisible() || window->windowType() == Qt::Window)
        return;
    const xcb_window_t id = xcb_window_t(own->winId());
    if (parent) {
        const xcb_window_t to = xcb_window_t(parent->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &to);
    } else {
        xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(c);
}
