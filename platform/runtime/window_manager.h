#pragma once
// What the window manager is told of the program's windows beyond what the toolkit tells it. Every
// window but the program's top window is a dialog of the window it belongs to (WM_TRANSIENT_FOR): the
// window manager keeps it above that window and minimises and restores it with it. A frame without a
// minimise box can't be minimised through the window manager's keys or menu either. On a display that
// isn't X11 only the toolkit's own part is done.
class QWidget;

// Follows the program's windows from now on: which one was used last, each frame's kind as it is about
// to show, and a dialog that the window manager's restacking put behind its owner. Once is enough;
// later calls do nothing.
void manage_program_windows();

// The window a window opened now belongs to: the program's active window, else the innermost modal
// window that waits, else the program's shown window that was active last, else its top window. Never
// `except` (the window being opened); nullptr when none is shown.
QWidget* opener_window(const QWidget* except = nullptr);

// Makes `window` a dialog of `owner` (nullptr: of no window of the program), at once also for a window
// already shown. A window that isn't a dialog belongs to `owner` only within the program: the window
// manager isn't told.
void set_owner(QWidget* window, QWidget* owner);
QWidget* owner_of(const QWidget* window);
