#include "platform/runtime/paste_guard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <algorithm>

namespace {

// The text field an event is meant for: a one-line edit, a spin box, a multi-line edit or the viewport
// that takes a multi-line edit's mouse and drops.
QWidget* field_of(QObject* o) {
    if (!o || !o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return w;
    QWidget* p = w->parentWidget();
    if ((qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p)) &&
        static_cast<QAbstractScrollArea*>(p)->viewport() == w)
        return p;
    return nullptr;
}

// Plain text that isn't empty; a file list alone is no text.
bool offers_text(const QMimeData* data) {
    if (!data)
        return false;
    const QStringList formats = data->formats();
    const bool plain = std::any_of(formats.begin(), formats.end(), [](const QString& f) {
        return f == QLatin1String("text/plain") || f.startsWith(QLatin1String("text/plain;"));
    });
    return plain && !data->text().isEmpty();
}

// Ctrl+Shift+Insert pastes the selection where the window system keeps one.
QClipboard::Mode paste_mode(const QKeyEvent* k) {
    if (k->key() == Qt::Key_Insert && k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        QGuiApplication::clipboard()->supportsSelection())
        return QClipboard::Selection;
    return QClipboard::Clipboard;
}

bool clipboard_offers_text(QClipboard::Mode mode) {
    return offers_text(QGuiApplication::clipboard()->mimeData(mode));
}

// The fields' own menus name their paste item, or show its keys after a tab.
bool is_paste_item(const QAction* a) {
    static const QString keys =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return a->objectName() == QLatin1String("edit-paste") || a->text().endsWith(keys);
}

class paste_guard : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(e);
                if (!k->matches(QKeySequence::Paste) || !field_of(o) || clipboard_offers_text(paste_mode(k)))
                    return false;
                k->accept();
                return true;
            }
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() != Qt::MiddleButton || !field_of(o) ||
                    !QGuiApplication::clipboard()->supportsSelection() ||
                    clipboard_offers_text(QClipboard::Selection))
                    return false;
                m->accept();
                return true;
            }
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop: {
                auto* d = static_cast<QDropEvent*>(e);
                if (!field_of(o) || offers_text(d->mimeData()))
                    return false;
                d->ignore();
                return true;
            }
            case QEvent::Show: {
                // A field's context menu: its paste item offers nothing without text.
                auto* menu = qobject_cast<QMenu*>(o);
                if (!menu || !field_of(menu->parent()) || clipboard_offers_text(QClipboard::Clipboard))
                    return false;
                for (QAction* a : menu->actions())
                    if (is_paste_item(a))
                        a->setEnabled(false);
                return false;
            }
            default:
                return false;
        }
    }
};

}  // namespace

void install_paste_guard() {
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new paste_guard(qApp);
    qApp->installEventFilter(installed);
}
