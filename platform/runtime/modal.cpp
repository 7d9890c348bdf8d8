#include "platform/runtime/modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/runtime/named_event.h"
#include "platform/runtime/termination.h"
#include "platform/runtime/unattended.h"
#include "platform/runtime/window_manager.h"

namespace {

modal_hook& hook() {
    static modal_hook h;
    return h;
}

// The text each open window will answer with; per window, so a nested dialog can't leak its answer.
QHash<const QWidget*, QString>& results() {
    static QHash<const QWidget*, QString> r;
    return r;
}

// The modal windows now waiting, innermost last.
QList<QPointer<QWidget>>& modal_stack() {
    static QList<QPointer<QWidget>> s;
    return s;
}

struct modeless_entry {
    QPointer<QWidget> popup;
    QPointer<QWidget> owner;
};
// Open modeless pop-ups by owner and key.
QHash<QPair<const QObject*, QString>, modeless_entry>& modeless() {
    static QHash<QPair<const QObject*, QString>, modeless_entry> m;
    return m;
}

// Ends a nested event loop at the first event of `target` that `ends` accepts. It lives no longer than
// the loop, so no later event reaches a loop that is gone.
class loop_ender : public QObject {
  public:
    loop_ender(QObject* target, QEventLoop* loop, std::function<bool(QEvent*)> ends)
        : target_(target), loop_(loop), ends_(std::move(ends)) {
        target->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == target_ && ends_(e))
            loop_->quit();
        return false;
    }

  private:
    QPointer<QObject> target_;
    QEventLoop* loop_;
    std::function<bool(QEvent*)> ends_;
};

QWindow* handle_of(QWidget* w) {
    if (!w)
        return nullptr;
    QWidget* top = w->window();
    if (!top->windowHandle())
        top->winId();
    return top->windowHandle();
}

// An application-modal window blocks every window outside its own family. A modeless pop-up joins the
// family of the innermost waiting modal window, so it stays usable beside it, and goes back to its owner
// when no modal window waits.
void place_modeless(QWidget* popup, QWidget* owner) {
    QWidget* modal = nullptr;
    for (qsizetype i = modal_stack().size() - 1; i >= 0 && !modal; --i)
        if (modal_stack().at(i) && modal_stack().at(i) != popup)
            modal = modal_stack().at(i);
    handle_of(popup);
    set_owner(popup, modal ? modal : owner);
}

// A window made anew for another kind of surface (a web view inside it asks for one) takes its widget
// parent as its owner again: it is placed once more, or a waiting modal window would block it.
class replacer : public QObject {
  public:
    replacer(QWidget* popup, QWidget* owner) : QObject(popup), popup_(popup), owner_(owner) {
        popup->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == popup_ && e->type() == QEvent::WinIdChange && popup_->internalWinId())
            place_modeless(popup_, owner_);
        return false;
    }

  private:
    QWidget* popup_;
    QPointer<QWidget> owner_;
};

bool modeless_popup(const QWidget* w) {
    for (const modeless_entry& e : modeless())
        if (e.popup == w)
            return true;
    return false;
}

void place_all_modeless() {
    for (auto it = modeless().begin(); it != modeless().end();) {
        if (!it->popup) {
            it = modeless().erase(it);
            continue;
        }
        place_modeless(it->popup, it->owner);
        ++it;
    }
}

// A dialog belongs to the window it was made for, else to the one it is opened from. A plain window (the
// program's top window) stands on its own.
void own(QWidget* window) {
    manage_program_windows();
    if (window->windowType() == Qt::Window)
        return;
    if (QWidget* parent = window->parentWidget())
        set_owner(window, parent->window());
    else
        set_owner(window, opener_window(window));
}

void prepare(QWidget* window, const QString& parm, QObject* powerobject) {
    message().stringparm = parm;
    message().powerobjectparm = powerobject;
    results()[window] = QString();
    window->setProperty("tolvane_closed", false);
    trigger_event(window, "on_open");
}

}  // namespace

runtime_message& message() {
    static runtime_message m;
    return m;
}

QString open_with_parm(QWidget* window, const QString& parm, QObject* powerobject) {
    if (!window)
        return QString();
    // At the session's end nobody is there to work in it: it answers as closed without a result.
    if (termination_requested()) {
        message().stringparm.clear();
        return QString();
    }
    const QWidget* key = window;
    QPointer<QWidget> w(window);
    prepare(window, parm, powerobject);
    // A window may close itself while it opens.
    if (w && !w->property("tolvane_closed").toBool()) {
        QEventLoop loop;
        // Closed or hidden by code ends the wait; minimising hides the window only for the window
        // system, so the wait goes on.
        loop_ender watcher(w, &loop,
                           [w](QEvent* e) { return e->type() == QEvent::Hide && w && w->isHidden(); });
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        w->setWindowModality(Qt::ApplicationModal);
        handle_of(w);
        own(w);
        modal_stack().append(w);
        w->show();
        // Into the family of the window shown now, which the window manager knows.
        place_all_modeless();
        if (hook()) {
            modal_hook h = hook();
            QTimer::singleShot(0, w, [h, w] {
                if (w)
                    h(w);
            });
        }
        const attended_scope person_at_screen;
        loop.exec();
        modal_stack().removeAll(w);
        modal_stack().removeAll(nullptr);
        place_all_modeless();
    }
    const QString result = results().take(key);
    message().stringparm = result;
    return result;
}

void open_popup(QWidget* window, const QString& parm, QObject* powerobject) {
    if (!window)
        return;
    QPointer<QWidget> w(window);
    prepare(window, parm, powerobject);
    results().remove(window);
    if (!w || w->property("tolvane_closed").toBool())
        return;
    // A pop-up placed by its opener (open_modeless) keeps that owner.
    if (!modeless_popup(w))
        own(w);
    w->show();
    // A window manager may leave a new window without the keys (Openbox does for a frame without a
    // minimise box); one shown without activation (a notice the program raises on its own) leaves
    // them where they are.
    if (w && w->isVisible() && !w->testAttribute(Qt::WA_ShowWithoutActivating))
        w->activateWindow();
}

bool close_with_return(QWidget* window, const QString& result) {
    if (!window)
        return false;
    const QString before = results().value(window);
    results()[window] = result;
    // close() on a window that was never shown still asks its closeEvent.
    const bool closed = window->close();
    if (!closed) {
        results()[window] = before;
        return false;
    }
    window->setProperty("tolvane_closed", true);
    return true;
}

void set_return(QWidget* window, const QString& result) {
    if (window && results().contains(window))
        results()[window] = result;
}

QWidget* open_modeless(QWidget* owner, const QString& key, const std::function<QWidget*()>& make,
                       const QString& parm, QObject* powerobject, QObject* guard) {
    const QPair<const QObject*, QString> id(owner, key);
    if (const auto it = modeless().constFind(id); it != modeless().constEnd()) {
        if (QWidget* open = it->popup; open && open->isVisible()) {
            if (open->isMinimized())
                open->showNormal();
            open->raise();
            open->activateWindow();
            return open;
        }
        // Closed but not yet gone: a new one takes its place.
        if (it->popup)
            it->popup->deleteLater();
        modeless().remove(id);
    }
    if (!make)
        return nullptr;
    QWidget* popup = make();
    if (!popup)
        return nullptr;
    if (owner && popup->parentWidget() != owner)
        popup->setParent(owner, popup->windowFlags() | Qt::Window);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    modeless().insert(id, {popup, owner});
    if (owner)
        QObject::connect(owner, &QObject::destroyed, popup, [id] { modeless().remove(id); });
    QObject::connect(popup, &QObject::destroyed, [id] {
        if (const auto it = modeless().constFind(id); it != modeless().constEnd() && !it->popup)
            modeless().remove(id);
    });
    if (guard) {
        QPointer<QWidget> p(popup);
        QObject::connect(guard, &QObject::destroyed, popup, [p] {
            if (!p)
                return;
            p->hide();
            p->deleteLater();
        });
    }
    place_modeless(popup, owner);
    new replacer(popup, owner);
    open_popup(popup, parm, powerobject);
    return popup;
}

void paint_now(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    QPointer<QWidget> w(window);
    QWindow* handle = handle_of(window);
    if (handle && !handle->isExposed()) {
        QEventLoop loop;
        loop_ender watcher(handle, &loop, [handle](QEvent* e) {
            return e->type() == QEvent::Expose && handle->isExposed();
        });
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (w)
        w->repaint();
}

void set_modal_hook(modal_hook h) {
    hook() = std::move(h);
}
