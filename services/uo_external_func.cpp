/*
 * Passes sound calls on to the functions of sound_output.h, answers media control commands with
 * fixed failures, and keeps the window a background frame is given.
 */
#include "services/uo_external_func.h"

#include <QMdiArea>
#include <QWidget>

#include "services/sound_output.h"

qint32 uo_external_func::mciexecute(const QString& /*lpstrcommand*/) {
    return 0;
}

qint32 uo_external_func::mcisendstringa(const QString& /*lpstrcommand*/, QString& lpstrrtnstring,
                                        qint32 /*wrtnlength*/, quint16 /*hcallback*/) {
    lpstrrtnstring.clear();
    return mcierr_device_not_installed;
}

bool uo_external_func::sndplaysounda(const nstring& soundname, quint16 flags) {
    return sndplaysound(soundname, flags);
}

quint16 uo_external_func::waveoutgetnumdevs() {
    // The leading :: is needed: without it the method would call itself without end.
    return ::waveoutgetnumdevs();
}

qint32 uo_external_func::of_setwallpaper(const nbool& ab_switch) {
    // Tests whether a value is present, not what it is, so false also gives 1.
    return ab_switch ? 1 : -1;
}

qint32 uo_external_func::of_setwindow(QWidget* wa_window, QMdiArea* a_mdi) {
    iw_window = wa_window;
    i_mdi = a_mdi;
    ib_mdi = true;
    return 1;
}

qint32 uo_external_func::of_setwindow(QWidget* wa_window) {
    iw_window = wa_window;
    // i_mdi keeps its earlier value; ib_mdi tells whether it counts.
    ib_mdi = false;
    return 1;
}

qint32 uo_external_func::of_setbitmap(const nstring& /*as_filename*/) {
    return 1;
}
