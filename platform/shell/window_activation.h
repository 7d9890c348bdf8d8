#pragma once
// Showing, restoring and raising the program's own windows. A null window is an invalid handle: the
// call does nothing and answers 0.
#include <QtGlobal>

class QWidget;

inline constexpr quint32 sw_hide = 0;
inline constexpr quint32 sw_normal = 1;
inline constexpr quint32 sw_maximize = 3;
inline constexpr quint32 sw_shownoactivate = 4;
inline constexpr quint32 sw_show = 5;
inline constexpr quint32 sw_minimize = 6;
inline constexpr quint32 sw_restore = 9;
inline constexpr quint32 sw_showdefault = 10;

// Non-zero when the window was visible before the call.
quint32 showwindow(QWidget* hwnd, quint32 ncmdshow);
// The same; true when the window exists.
bool showwindowasync(QWidget* hwnd, quint32 ncmdshow);
// Raises the window and gives it the input focus.
qint32 setforegroundwindow(QWidget* hwnd);
// Restores a minimised window and activates it.
qint32 openicon(QWidget* hwnd);
qint32 bringwindowtotop(QWidget* hwnd);
// Non-zero while the window is minimised.
quint32 isiconic(QWidget* hwnd);
// The pop-up or modal window that the window owns and that was active last, else the window itself.
QWidget* getlastactivepopup(QWidget* hwndownder);
