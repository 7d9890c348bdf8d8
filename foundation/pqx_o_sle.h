#pragma once
// Single-line edit ancestor: Enter moves on as Tab does, gaining the focus selects the whole text.
#include <QLineEdit>

class pqx_o_sle : public QLineEdit {
    Q_OBJECT
  public:
    explicit pqx_o_sle(QWidget* parent = nullptr);

    bool ib_autoselect = true;
    bool ib_entertab = true;

    // Gaining the focus.
    Q_INVOKABLE virtual long getfocus();
    // Every key pressed while the edit has the focus; key is a virtual-key code (13 Enter), keyflags 1 Shift
    // + 2 Ctrl. 1 when the edit acted on it (the key then goes no further), else 0.
    Q_INVOKABLE virtual long ue_keydown(int key, uint keyflags);
    // The user changed the text (typing, deleting, pasting); text set by code doesn't raise it.
    Q_INVOKABLE virtual long ue_enchange();
    Q_INVOKABLE virtual long ue_resize(uint sizetype, int newwidth, int newheight);

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
