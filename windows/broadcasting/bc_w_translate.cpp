#include "windows/broadcasting/bc_w_translate.h"

#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "app/globals.h"
#include "foundation/window_registry.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/main_window.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/web_view.h"

TOLVANE_WINDOW(bc_w_translate)

bc_w_translate::bc_w_translate(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("Vexlo翻译"));
    set_frame(true, true, false, false, false);
    set_size(3031, 1848);

    st_1 = new QLabel(
        QStringLiteral("提示：Vexlo翻译需要连接互联网，自动翻译结果可能与实际情况有一些偏差，请您自行修正！"),
        this);
    st_1->setFont(pb_font());
    st_1->setFrameStyle(QFrame::Box | QFrame::Plain);
    set_text_color(st_1, 255);
    st_1->setGeometry(pbrect(0, 8, 3008, 68));
    ole_ie = new web_view(this);
    ole_ie->setGeometry(pbrect(0, 88, 3013, 1672));
}

bc_w_translate* bc_w_translate::open(QWidget* opener) {
    QWidget* owner = main_window() ? static_cast<QWidget*>(main_window()) : opener;
    // Opened from a record window it stands beside it, so that the operator works in both; from the
    // main window it opens centred.
    QWidget* beside = opener && opener->window() != owner ? opener->window() : nullptr;
    return static_cast<bc_w_translate*>(open_modeless(owner, QStringLiteral("bc_w_translate"), [beside] {
        auto* t = new bc_w_translate;
        if (beside)
            t->place_beside(beside);
        return t;
    }));
}

void bc_w_translate::place_beside(const QWidget* other) {
    const QRect at = other->frameGeometry();
    const QRect inner = other->geometry();
    // Both frames are the window manager's, so this one is as thick as the other's.
    const QSize outer = size().grownBy(QMargins(inner.left() - at.left(), inner.top() - at.top(),
                                                at.right() - inner.right(), at.bottom() - inner.bottom()));
    const QScreen* screen = other->screen() ? other->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (outer.width() > area.width() || outer.height() > area.height())
        return;
    // Each side slid onto the screen: the first that leaves the other window clear, else the one that
    // covers least of it.
    QRect best;
    qint64 least = -1;
    for (const QPoint p :
         {QPoint(at.right() + 1, at.top()), QPoint(at.left() - outer.width(), at.top()),
          QPoint(at.left(), at.bottom() + 1), QPoint(at.left(), at.top() - outer.height())}) {
        const QRect r(QPoint(std::clamp(p.x(), area.left(), area.right() + 1 - outer.width()),
                             std::clamp(p.y(), area.top(), area.bottom() + 1 - outer.height())),
                      outer);
        const QRect covered = r.intersected(at);
        const qint64 size = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || size < least) {
            least = size;
            best = r;
        }
    }
    center = false;
    move(best.topLeft());
}

void bc_w_translate::on_open() {
    pqx_w_master::on_open();
    ole_ie->navigate(runtime_paths::join_path(gs_syspath, QStringLiteral("Translate/Index.html")));
    // The keys go to the page as the window opens: its text box takes them.
    ole_ie->setFocus();
}

void bc_w_translate::resizeEvent(QResizeEvent* e) {
    pqx_w_master::resizeEvent(e);
    const QSize size = e->size();
    st_1->setGeometry(0, st_1->y(), size.width(), st_1->height());
    ole_ie->setGeometry(0, ole_ie->y(), size.width(), size.height() - ole_ie->y());
}
