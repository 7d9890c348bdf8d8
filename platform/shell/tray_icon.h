#pragma once
// The program's icons in the notification area. Where the desktop has no notification area,
// shell_notifyicon answers 0 to every addition and no icon exists: the caller must keep its window
// reachable some other way.
#include <QString>
#include <QSystemTrayIcon>
#include <functional>

class QWidget;

struct notifyicondata {
    qint32 cbsize = 0;
    QWidget* hwnd = nullptr;
    qint32 uid = 0;
    qint32 uflags = 0;
    // Sent to hwnd (see window_message.h) with wparam = uid and lparam = the mouse message.
    qint32 ucallbackmessage = 0;
    // A handle from loadimage.
    qint32 hicon = 0;
    QString sztip;
};

inline constexpr qint32 nim_add = 0;
inline constexpr qint32 nim_modify = 1;
inline constexpr qint32 nim_delete = 2;
inline constexpr qint32 nif_message = 1;
inline constexpr qint32 nif_icon = 2;
inline constexpr qint32 nif_tip = 4;

inline constexpr qint32 wm_lbuttondown = 513;
inline constexpr qint32 wm_lbuttonup = 514;
inline constexpr qint32 wm_lbuttondblclk = 515;
inline constexpr qint32 wm_rbuttondown = 516;
inline constexpr qint32 wm_rbuttonup = 517;
inline constexpr qint32 wm_mbuttondown = 519;
inline constexpr qint32 wm_mbuttonup = 520;

inline constexpr qint32 image_icon = 1;
inline constexpr qint32 lr_loadfromfile = 16;

// One icon of a window in the notification area; it goes with its window.
class tray_icon : public QSystemTrayIcon {
    Q_OBJECT
  public:
    tray_icon(QWidget* window, qint32 uid);

    qint32 uid() const { return uid_; }
    QWidget* window() const { return window_; }
    qint32 callback_message() const { return callback_; }
    void set_callback_message(qint32 message) { callback_ = message; }

    static tray_icon* of(const QWidget* window, qint32 uid);

  private:
    void on_activated(QSystemTrayIcon::ActivationReason reason);

    QWidget* window_;
    qint32 uid_;
    qint32 callback_ = 0;
};

// nim_add, nim_modify or nim_delete: 1 when done; 0 when there is no notification area, when an added
// icon exists already, or when a changed or deleted one doesn't exist.
qint32 shell_notifyicon(qint32 dwmessage, const notifyicondata& lpdata);
// An icon (un1 image_icon) read from the file lpsz, found by bare name in the data folder; its handle,
// or 0 when the file can't be read as an image. The size arguments and hinst are not used.
qint32 loadimage(qint32 hinst, const QString& lpsz, qint32 un1, qint32 n1, qint32 n2, qint32 un2);
// Non-zero when the handle was a loaded icon.
qint32 destroyicon(qint32 hicon);

// Whether the desktop offers a notification area.
bool tray_available();
// Tests: decides tray_available() in place of the desktop; an empty probe asks the desktop again.
void set_tray_probe(std::function<bool()> probe);
