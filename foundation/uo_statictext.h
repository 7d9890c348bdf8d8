#pragma once
// A label laid over a picture: transparent, so whatever lies beneath it is painted first and the text
// drawn on top.
#include <QLabel>

class uo_statictext : public QLabel {
    Q_OBJECT
  public:
    explicit uo_statictext(QWidget* parent = nullptr);

    // True while ue_paint runs; a paint arriving meanwhile returns at once.
    bool ib_painting = false;
    long p_x = 0;
    long p_y = 0;
    QWidget* which_control = nullptr;

    // Before each paint of the label; answers 0.
    Q_INVOKABLE virtual long ue_paint(long hdc);
    Q_INVOKABLE virtual long ue_mousemove(uint flags, int xpos, int ypos);
    Q_INVOKABLE virtual long ue_lbup(uint flags, int xpos, int ypos);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
