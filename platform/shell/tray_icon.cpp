/*
 * Adds, changes and deletes notification area icons, each identified by its window and uid. There
 * is no separate list: an icon is a child of its window, and lookup walks those children. Images
 * come from a table of handles that loadimage fills and destroyicon empties. Clicks travel back to
 * the window as a press and a release message under the number the window chose.
 */
#include "platform/shell/tray_icon.h"

#include <QIcon>
#include <QImageReader>
#include <QPointer>
#include <QWidget>

#include "platform/shell/handle_table.h"
#include "platform/shell/native_path.h"
#include "platform/shell/window_message.h"

namespace {

std::function<bool()>& probe() {
    static std::function<bool()> p;
    return p;
}

handle_table<QIcon>& icons() {
    static handle_table<QIcon> t;
    return t;
}

// Copies only the fields whose flag is set, so a change with nif_tip alone keeps the image and the
// callback number.
void apply(tray_icon* icon, const notifyicondata& data) {
    if (data.uflags & nif_message)
        icon->set_callback_message(data.ucallbackmessage);
    if (data.uflags & nif_icon) {
        // An unknown handle leaves the icon blank. QSystemTrayIcon keeps its own QIcon, so the
        // handle may be destroyed afterwards.
        const QIcon* loaded = icons().find(data.hicon);
        icon->setIcon(loaded ? *loaded : QIcon());
    }
    if (data.uflags & nif_tip)
        icon->setToolTip(data.sztip);
}

}  // namespace

tray_icon::tray_icon(QWidget* window, qint32 uid) : QSystemTrayIcon(window), window_(window), uid_(uid) {
    connect(this, &QSystemTrayIcon::activated, this, &tray_icon::on_activated);
}

tray_icon* tray_icon::of(const QWidget* window, qint32 uid) {
    if (!window)
        return nullptr;
    for (tray_icon* icon : window->findChildren<tray_icon*>(Qt::FindDirectChildrenOnly))
        if (icon->uid() == uid)
            return icon;
    return nullptr;
}

void tray_icon::on_activated(QSystemTrayIcon::ActivationReason reason) {
    // Without a callback number the window has not asked to hear of clicks.
    if (callback_ == 0)
        return;
    qint32 press = 0;
    qint32 release = 0;
    // Qt reports one activation where the window expects two mouse messages. With callback 1024
    // and uid 7, a left click becomes (1024, 7, 513) and then (1024, 7, 514).
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            press = wm_lbuttondown;
            release = wm_lbuttonup;
            break;
        case QSystemTrayIcon::DoubleClick:
            press = wm_lbuttondblclk;
            release = wm_lbuttonup;
            break;
        case QSystemTrayIcon::Context:
            press = wm_rbuttondown;
            release = wm_rbuttonup;
            break;
        case QSystemTrayIcon::MiddleClick:
            press = wm_mbuttondown;
            release = wm_mbuttonup;
            break;
        case QSystemTrayIcon::Unknown:
            return;
    }
    // The window hears of the click once the icon's own mouse event is over: its handler may remove
    // the icon (the exit item of its menu), and the icon must not go while it still delivers that event.
    const QPointer<QWidget> window = window_;
    // The queued call works on copies, because the handler of the press may delete this icon
    // before the release is sent. If the icon goes before the call runs, Qt drops the call, since
    // the icon is its context object.
    const qint32 message = callback_;
    const qint32 uid = uid_;
    QMetaObject::invokeMethod(
        this,
        [window, message, uid, press, release] {
            send_message(window, message, uid, press);
            // The press handler may have destroyed the window; the guarded pointer is then null
            // and the release is dropped.
            if (window)
                send_message(window, message, uid, release);
        },
        Qt::QueuedConnection);
}

qint32 shell_notifyicon(qint32 dwmessage, const notifyicondata& lpdata) {
    // Looked up once for all three requests: an addition needs it absent, a change or deletion
    // needs it present.
    tray_icon* icon = tray_icon::of(lpdata.hwnd, lpdata.uid);
    switch (dwmessage) {
        case nim_add:
            if (!lpdata.hwnd || icon || !tray_available())
                return 0;
            icon = new tray_icon(lpdata.hwnd, lpdata.uid);
            // Filled in before it is shown, so that it appears with its image and tip.
            apply(icon, lpdata);
            icon->show();
            return 1;
        case nim_modify:
            if (!icon)
                return 0;
            apply(icon, lpdata);
            return 1;
        case nim_delete:
            if (!icon)
                return 0;
            icon->hide();
            delete icon;
            return 1;
        default:
            return 0;
    }
}

qint32 loadimage(qint32 /*hinst*/, const QString& lpsz, qint32 /*un1*/, qint32 /*n1*/, qint32 /*n2*/,
                 qint32 /*un2*/) {
    if (lpsz.isEmpty())
        return 0;
    const QString file = native_bare_name(lpsz);
    if (!QImageReader(file).canRead())
        return 0;
    const QIcon icon(file);
    // canRead is only a quick test; a file that passes it but yields no image gives an icon
    // without sizes, which gets no handle.
    if (icon.availableSizes().isEmpty())
        return 0;
    return icons().add(icon);
}

qint32 destroyicon(qint32 hicon) {
    return icons().remove(hicon) ? 1 : 0;
}

bool tray_available() {
    // Not cached, so an addition that failed can succeed later, once the desktop has a
    // notification area.
    return probe() ? probe()() : QSystemTrayIcon::isSystemTrayAvailable();
}

void set_tray_probe(std::function<bool()> p) {
    probe() = std::move(p);
}
