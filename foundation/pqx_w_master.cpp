/*
 * Gives windows their common behaviour: frame and size, centring, parameter, closing, and keys and
 * mouse presses that no control took. The constructor sets a default frame and size that
 * descendants replace; on_open then stores the parameter wf_getparm reads, so overrides call it
 * first. Closing goes through closequery, where 2 refuses. Escape and Enter go to the cancel and
 * default buttons before key() is offered anything.
 */
#include "foundation/pqx_w_master.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include "foundation/window_parm.h"
#include "platform/datawindow/dw_control.h"
#include "platform/datawindow/virtual_key.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/window_manager.h"

namespace {

// Edits and DataWindow controls take keys themselves (a DataWindow passes them on by itself); a key that
// comes up from one of them is not the window's.
bool keys_taken_by(const QWidget* focus, const QWidget* window) {
    // Climbs the parents because the focus may sit on an inner part, such as the line edit of a
    // combo box. With no focus widget the result is false.
    for (const QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const dw_control*>(w) || qobject_cast<const QLineEdit*>(w) ||
            qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
            qobject_cast<const QTextEdit*>(w) || qobject_cast<const QComboBox*>(w))
            return true;
    }
    return false;
}

}  // namespace

pqx_w_master::pqx_w_master(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    manage_program_windows();
    setWindowTitle(QStringLiteral("Untitled"));
    setFont(pb_font());
    // Before set_size, which reads the resizable_ stored here to choose between a free and a fixed
    // size.
    set_frame(true, true, true, true, true);
    set_size(2885, 1836);
}

ulong pqx_w_master::setwindowpos(long insert_after, int x, int y, int cx, int cy, ulong flags) {
    // -1 puts the window on top of all others and -2 ends that; other values leave the stacking
    // alone.
    if (insert_after == -1 || insert_after == -2) {
        const bool top = insert_after == -1;
        if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != top) {
            const bool visible = isVisible();
            setWindowFlag(Qt::WindowStaysOnTopHint, top);
            // Changing a flag hides a shown window.
            if (visible)
                show();
        }
    }
    // Bit 2 means don't move and bit 1 don't resize, so 3 changes only the stacking.
    if (!(flags & 2))
        move(x, y);
    if (!(flags & 1))
        resize(cx, cy);
    return 1;
}

void center_on_screen(QWidget* window) {
    const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    window->setUpdatesEnabled(false);
    // The frame counts once the window system knows it.
    const QSize outer = window->frameGeometry().size();
    const QRect area = s->geometry();
    // On a 1920 by 1080 screen an 800 by 600 window lands 560 right and 240 down. The area's own x
    // and y matter on a second screen, whose origin isn't 0.
    window->move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
    window->setUpdatesEnabled(true);
}

void pqx_w_master::wf_setcenter() {
    center_on_screen(this);
}

QString pqx_w_master::wf_getparm(int ai_pos) const {
    return trim_blanks(parm_field(is_parm, ai_pos));
}

void pqx_w_master::on_open() {
    // The controls are made before the window opens, so what the window's open does with the focus
    // is not undone by a list that takes it when it is made.
    for (dw_control* dw : findChildren<dw_control*>())
        dw->ensure_constructed();
    is_parm = trim_blanks(message().stringparm);
    // With 3 the zeros for place and size are ignored.
    if (ib_topmost)
        setwindowpos(-1, 0, 0, 0, 0, 3);
}

int pqx_w_master::closequery() {
    // 2 keeps the window open and 0 lets it close, as closeEvent reads them.
    return ib_closeable ? 0 : 2;
}

long pqx_w_master::mousedown(uint, int, int) {
    if (!ib_movewindow)
        return 0;
    // There is no window handle before the native window exists. Otherwise the window system does
    // the dragging from here.
    if (windowHandle())
        windowHandle()->startSystemMove();
    return 1;
}

long pqx_w_master::key(int, uint) {
    return 0;
}

void pqx_w_master::set_cancel_button(QAbstractButton* button) {
    cancel_button_ = button;
}

void pqx_w_master::set_default_button(QAbstractButton* button) {
    default_button_ = button;
}

void pqx_w_master::set_top_window() {
    // Remembered because set_frame builds the flags anew and would otherwise turn the window back
    // into a dialog.
    top_window_ = true;
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
}

void pqx_w_master::set_frame(bool titlebar, bool controlmenu, bool minbox, bool maxbox, bool resizable) {
    Qt::WindowFlags f = top_window_ ? Qt::Window : Qt::Dialog;
    if (titlebar) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (controlmenu)
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minbox)
            f |= Qt::WindowMinimizeButtonHint;
        if (maxbox)
            f |= Qt::WindowMaximizeButtonHint;
    } else {
        f |= Qt::FramelessWindowHint;
    }
    // The flags start from nothing, so staying on top must be carried over by hand.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        f |= Qt::WindowStaysOnTopHint;
    setWindowFlags(f);
    resizable_ = resizable;
    // Pins the current size; a later set_size pins its own instead.
    if (!resizable_)
        setFixedSize(size());
}

void pqx_w_master::set_size(int width, int height) {
    const QSize s(pbx(width), pby(height));
    if (resizable_) {
        // Lifts the limits an earlier setFixedSize left, which would otherwise hold resize to the
        // old size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(s);
    } else {
        setFixedSize(s);
    }
}

bool pqx_w_master::event(QEvent* e) {
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
        const bool first = e->type() == QEvent::Show && !shown_once_;
        if (first)
            shown_once_ = true;
        // ib_centerwindow centres at every show and hide, center only at the first show, so a
        // window the user has moved stays put when shown again.
        if (ib_centerwindow || (first && center))
            wf_setcenter();
    }
    return QWidget::event(e);
}

void pqx_w_master::closeEvent(QCloseEvent* e) {
    if (closequery() == 2)
        e->ignore();
    else
        e->accept();
}

void pqx_w_master::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && cancel_button_) {
        // A disabled cancel button still uses up Escape, so the key never reaches key().
        if (cancel_button_->isEnabled())
            cancel_button_->click();
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && default_button_) {
        const QWidget* focus = QApplication::focusWidget();
        // Enter on some other button is left to pass on rather than click the default one. With no
        // focus widget the cast gives null and the default button is clicked.
        if (!qobject_cast<const QAbstractButton*>(focus) || focus == default_button_) {
            if (default_button_->isEnabled())
                default_button_->click();
            e->accept();
            return;
        }
    }
    const int vk = virtual_key(e->key());
    // A code of 0 means the key has no virtual-key counterpart. key() is asked only when no edit
    // or DataWindow has the focus, and 1 from it ends the key's journey.
    if (vk && !keys_taken_by(QApplication::focusWidget(), this) && key(vk, key_flags(e->modifiers())) == 1) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void pqx_w_master::mousePressEvent(QMouseEvent* e) {
    // Only the bare client area: a press on a control belongs to that control.
    if (e->button() == Qt::LeftButton && !childAt(e->position().toPoint())) {
        const QPoint p = e->position().toPoint();
        // 1 means the press was used, for instance to start dragging the window.
        if (mousedown(static_cast<uint>(e->buttons()), p.x(), p.y()) == 1) {
            e->accept();
            return;
        }
    }
    QWidget::mousePressEvent(e);
}
