/*
 * Keeps at most one please-wait box, held in a guarded pointer that its functions share. openbox
 * creates the box or gives the open one a new message, and delbox closes it.
 */
#include "platform/shell/wait_box.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/runtime/layout_units.h"

namespace {

// The pointer turns null when the box is destroyed by another route, so the next openbox makes a
// new one.
QPointer<wait_box>& open_box() {
    static QPointer<wait_box> box;
    return box;
}

}  // namespace

wait_box::wait_box(const QString& message)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      label_(new QLabel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(pb_font());
    auto* layout = new QVBoxLayout(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    auto* bar = new QProgressBar(this);
    // An empty range puts the bar in its busy state, without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(label_);
    layout->addWidget(bar);
    set_message(message);
    setMinimumWidth(280);
}

QString wait_box::message() const {
    return label_->text();
}

void wait_box::set_message(const QString& message) {
    label_->setText(message);
}

wait_box* wait_box::current() {
    return open_box().data();
}

qint32 openbox(const QString& /*file*/, const QString& msg) {
    wait_box* box = open_box();
    if (!box) {
        box = new wait_box(msg);
        open_box() = box;
    } else {
        box->set_message(msg);
    }
    // The size must be settled before centring. A 300 by 80 box on a 1920 by 1080 area moves to
    // (959-149, 539-39), which is (810, 500).
    box->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box->move(screen->availableGeometry().center() - box->rect().center());
    box->show();
    box->raise();
    // The caller goes on with long work at once: let the box appear first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 1;
}

qint32 delbox() {
    wait_box* box = open_box();
    if (!box)
        return 0;
    // Cleared before closing, because deletion on close is deferred: an openbox right after would
    // otherwise find the closing box.
    open_box() = nullptr;
    box->close();
    return 1;
}
