#include "windows/broadcasting/bc_w_translate.h"

#include <QLabel>
#include <QResizeEvent>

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
    return static_cast<bc_w_translate*>(
        open_modeless(owner, QStringLiteral("bc_w_translate"), [] { return new bc_w_translate; }));
}

void bc_w_translate::on_open() {
    pqx_w_master::on_open();
    ole_ie->navigate(runtime_paths::join_path(gs_syspath, QStringLiteral("Translate/Index.html")));
}

void bc_w_translate::resizeEvent(QResizeEvent* e) {
    pqx_w_master::resizeEvent(e);
    const QSize size = e->size();
    st_1->setGeometry(0, st_1->y(), size.width(), st_1->height());
    ole_ie->setGeometry(0, ole_ie->y(), size.width(), size.height() - ole_ie->y());
}
