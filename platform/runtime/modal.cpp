#include "platform/runtime/modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include "platform/runtime/named_event.h"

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

class hide_watcher : public QObject {
  public:
    hide_watcher(QWidget* w, QEventLoop* loop) : QObject(w), loop_(loop) { w->installEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

  private:
    QEventLoop* loop_;
};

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
    const QWidget* key = window;
    QPointer<QWidget> w(window);
    prepare(window, parm, powerobject);
    // A window may close itself while it opens.
    if (w && !w->property("tolvane_closed").toBool()) {
        QEventLoop loop;
        new hide_watcher(w, &loop);
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        if (hook()) {
            modal_hook h = hook();
            QTimer::singleShot(0, w, [h, w] {
                if (w)
                    h(w);
            });
        }
        loop.exec();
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
    if (w && !w->property("tolvane_closed").toBool())
        w->show();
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

void set_modal_hook(modal_hook h) {
    hook() = std::move(h);
}
