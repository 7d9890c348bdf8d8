#pragma once
// Command-button ancestor: Enter clicks the button, or moves on as Tab does when that is switched off
// and ib_entertab is on.
#include <QPushButton>

class pqx_o_cb : public QPushButton {
    Q_OBJECT
  public:
    explicit pqx_o_cb(QWidget* parent = nullptr);

    bool ib_enterclicked = true;
    bool ib_entertab = false;

    // key is a virtual-key code (13 Enter), keyflags 1 Shift + 2 Ctrl; 1 when the button acted on it.
    Q_INVOKABLE virtual long ue_keydown(int key, uint keyflags);
    Q_INVOKABLE virtual long ue_resize(uint sizetype, int newwidth, int newheight);
    // The window that holds the button, however deeply nested.
    QWidget* of_getparentwin() const;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
