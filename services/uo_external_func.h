#pragma once
// The program's sound service (one instance for the whole run) and the frame for a window's background
// picture, which records its window and draws nothing.
#include <QPointer>
#include <QString>

#include "platform/runtime/nullable.h"

class QMdiArea;
class QWidget;

class uo_external_func {
  public:
    virtual ~uo_external_func() = default;

    // Media control command strings have no device here: 0 (failure).
    virtual qint32 mciexecute(const QString& lpstrcommand);
    // The same: mcierr_device_not_installed, and lpstrrtnstring emptied.
    virtual qint32 mcisendstringa(const QString& lpstrcommand, QString& lpstrrtnstring, qint32 wrtnlength,
                                  quint16 hcallback);
    // A sound file, as sndplaysound() in services/sound_output.h plays it.
    virtual bool sndplaysounda(const nstring& soundname, quint16 flags);
    virtual quint16 waveoutgetnumdevs();
    // 1 for true and false (nothing is drawn either way), -1 for null.
    virtual qint32 of_setwallpaper(const nbool& ab_switch);
    virtual qint32 of_setwindow(QWidget* wa_window, QMdiArea* a_mdi);
    virtual qint32 of_setwindow(QWidget* wa_window);
    virtual qint32 of_setbitmap(const nstring& as_filename);

    static constexpr qint32 mcierr_device_not_installed = 306;

    bool ib_mdi = false;
    QPointer<QMdiArea> i_mdi;
    QPointer<QWidget> iw_window;
    QString ls_bitmap;
    quint32 iul_hbitmap = 0;
    quint32 iul_hmdi = 0;
    quint32 iul_dcmdi = 0;
    quint32 iul_hdcmem = 0;
    bool ib_center = false;
    bool ib_resize = true;
    qint16 ii_titlebarheight = 200;
};
