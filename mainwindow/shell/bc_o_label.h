#pragma once
// A label of the main window that raises clicked on a left click inside it.
#include <QLabel>

class bc_o_label : public QLabel {
    Q_OBJECT
  public:
    explicit bc_o_label(QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
