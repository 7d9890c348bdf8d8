#pragma once
// Key handling the edit, button and list ancestors share.
#include <QtGlobal>
#include <functional>

class QKeyEvent;
class QWidget;

// Key codes are the virtual-key numbers of platform/datawindow/virtual_key.h (13 Enter, 38 Up, ...).
bool is_enter(int key);
// Sends a Tab key press to the control itself, so the focus moves on in the window's tab order.
void press_tab(QWidget* control);
// Enter as Tab for an edit: presses Tab and answers 1 when `on` and the key is Enter, else 0.
long enter_as_tab(QWidget* control, bool on, int key);
// Offers a key press to a control's key-down event with its virtual-key code and flags; true (and the
// event accepted) when the event answered 1.
bool offer_key(QKeyEvent* e, const std::function<long(int, uint)>& keydown);
