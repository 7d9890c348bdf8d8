/*
 * Sets the application icon and installs one event filter on qApp, which sees widgets as they are
 * shown and gives untitled windows and dialogs a caption. The QApplication must exist before the
 * call.
 */
#include "app/program_windows.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QWidget>

#include "app/globals.h"
#include "platform/runtime/runtime_paths.h"

namespace {

class window_titles : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        const Qt::WindowType type = w->windowType();
        // Menus and tips are windows too, but never stand in the taskbar.
        if ((type == Qt::Window || type == Qt::Dialog) && w->windowTitle().isEmpty())
            w->setWindowTitle(gs_sysname);
        // False lets the show event go on to the window.
        return false;
    }
};

}  // namespace

void mark_program_windows() {
    QApplication::setWindowIcon(QIcon(runtime_paths::bare_name(QStringLiteral("Broadcast.ico"))));
    // A repeated call adds no second filter; qApp owns the one made here.
    static window_titles* titles = nullptr;
    if (!titles) {
        titles = new window_titles(qApp);
        qApp->installEventFilter(titles);
    }
}
