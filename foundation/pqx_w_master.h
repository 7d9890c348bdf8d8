#pragma once
// The window every window of the program derives from: the opening parameter string and its fields,
// centring, top-most, dragging by the body and a switch that refuses closing.
//
// Opening: a modal window with open_with_parm(&w, parm) (the call waits and answers the text the window
// closed with), a pop-up with open_popup(w, parm). Either way on_open() runs before the window shows;
// a descendant extends it by calling pqx_w_master::on_open() first. A window answers its opener with
// close_with_return(this, text); closing otherwise answers "".
#include <QString>
#include <QWidget>

class QAbstractButton;

// Moves the window to the middle of its screen (half the difference, truncated; may be negative).
void center_on_screen(QWidget* window);

class pqx_w_master : public QWidget {
    Q_OBJECT
  public:
    explicit pqx_w_master(QWidget* parent = nullptr);

    // The parameter string the window was opened with, without leading and trailing blanks.
    QString is_parm;
    // Centre the window again at every show and hide.
    bool ib_centerwindow = false;
    // A left-button press on the bare client area drags the window.
    bool ib_movewindow = false;
    // False refuses every close, by the user or by code.
    bool ib_closeable = true;
    // Made top-most when it opens.
    bool ib_topmost = false;

    // Raw placement: insert_after -1 top-most, -2 not top-most, 0 keep; flags 1 keep the size,
    // 2 keep the position. Pixels. Answers 1.
    ulong setwindowpos(long insert_after, int x, int y, int cx, int cy, ulong flags);
    // Moves the window to the middle of its screen (half the difference, truncated; may be negative).
    void wf_setcenter();
    // Field ai_pos of is_parm (made by make_parm, foundation/window_parm.h), without leading and
    // trailing blanks; empty when the field isn't there. Fields 1 to 8 can be read.
    QString wf_getparm(int ai_pos) const;

    // Events. on_open: stores the parameter (from message().stringparm) and applies ib_topmost.
    Q_INVOKABLE virtual void on_open();
    // 0 lets the window close, 2 keeps it open.
    Q_INVOKABLE virtual int closequery();
    // A left-button press on the client area outside every control; xpos, ypos in pixels.
    Q_INVOKABLE virtual long mousedown(uint flags, int xpos, int ypos);
    // A key pressed while the window or one of its controls that passes keys on has the focus.
    // key is a virtual-key code (13 Enter, 38 Up; platform/datawindow/virtual_key.h), keyflags 1 Shift +
    // 2 Ctrl. Answers 1 when handled.
    Q_INVOKABLE virtual long key(int key, uint keyflags);

  protected:
    // The program's top window, which belongs to no other; every other window is a dialog of the window
    // it is opened from.
    void set_top_window();
    // The window's cancel button: Esc clicks it.
    void set_cancel_button(QAbstractButton* button);
    // The window's default button: Enter that no control takes clicks it, unless another button has
    // the focus.
    void set_default_button(QAbstractButton* button);
    // The frame: title bar, control menu (with the close box), minimise and maximise boxes, resizable.
    void set_frame(bool titlebar, bool controlmenu, bool minbox, bool maxbox, bool resizable);
    // Size in layout units; a fixed-size window keeps it.
    void set_size(int width, int height);
    // Centred by the platform when first shown.
    bool center = true;

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    QAbstractButton* cancel_button_ = nullptr;
    QAbstractButton* default_button_ = nullptr;
    bool top_window_ = false;
    bool resizable_ = true;
    bool shown_once_ = false;
};
