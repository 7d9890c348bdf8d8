#pragma once
// Static-text ancestor: the program's look for labels.
#include <QLabel>

class pqx_o_st : public QLabel {
    Q_OBJECT
  public:
    explicit pqx_o_st(QWidget* parent = nullptr);
    // Raised before the label paints itself.
    Q_INVOKABLE virtual long paint(long hdc);

  protected:
    void paintEvent(QPaintEvent* e) override;
};
