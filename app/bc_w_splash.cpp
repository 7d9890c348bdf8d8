/*
 * Shows the start-up window over a painted gradient and keeps track of the one that is open. The
 * constructor makes the labels, on_open fills them and enters the window in opened(), and
 * closeEvent takes it out again. The display name, version and software name are read once in
 * on_open, so their globals must be filled before the window opens.
 */
#include "app/bc_w_splash.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include "app/globals.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/runtime_paths.h"
#include "services/sound_output.h"
#include "services/uo_external_func.h"

TOLVANE_WINDOW(bc_w_splash)

namespace {

// The QPointer becomes null by itself when the window is destroyed, so current() gives no dangling
// pointer even if the window goes without a close event.
QPointer<bc_w_splash>& opened() {
    static QPointer<bc_w_splash> w;
    return w;
}

QLabel* text_label(QWidget* parent, const QRect& geometry, const QFont& font, long colour) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    set_text_color(l, colour);
    return l;
}

}  // namespace

bc_w_splash::bc_w_splash(QWidget* parent) : pqx_w_master(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    set_frame(false, false, false, false, false);
    set_size(1920, 960);
    ib_topmost = true;

    p_logo = new QLabel(this);
    p_logo->setGeometry(pbrect(846, 96, 228, 224));
    p_logo->setAlignment(Qt::AlignCenter);
    st_name =
        text_label(this, pbrect(40, 360, 1840, 160), pb_font(QStringLiteral("微软雅黑"), 20, 700), 16777215);
    st_version = text_label(this, pbrect(40, 540, 1840, 80), pb_font(), 15780518);
    st_msg = text_label(this, pbrect(40, 760, 1840, 80), pb_font(), 16777215);
    st_msg->setText(QStringLiteral("系统正在启动，请稍候……"));
}

bc_w_splash::~bc_w_splash() = default;

bc_w_splash* bc_w_splash::current() {
    return opened();
}

void bc_w_splash::on_open() {
    pqx_w_master::on_open();
    opened() = this;
    const QIcon icon(runtime_paths::bare_name(QStringLiteral("Broadcast.ico")));
    p_logo->setPixmap(icon.pixmap(p_logo->size()));
    st_name->setText(gs_sysname);
    st_version->setText(QStringLiteral("版本：") + gs_sysversion);
    if (is_appname.isEmpty())
        gefunc.sndplaysounda(QStringLiteral("logo.wav"), snd_async);
}

void bc_w_splash::closeEvent(QCloseEvent* e) {
    pqx_w_master::closeEvent(e);
    // With WA_DeleteOnClose the object outlives its close event for a while; clearing the entry
    // here keeps current() from returning a window on its way out. A refused close keeps the
    // entry, and so does the close of a window that is not the one entered.
    if (e->isAccepted() && opened() == this)
        opened() = nullptr;
}

void bc_w_splash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient spans the height at the time of painting, so it runs from the top edge to the
    // bottom one at whatever size the window has.
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, pb_color(9064468));
    sky.setColorAt(1, pb_color(4915200));
    painter.fillRect(rect(), sky);
}
