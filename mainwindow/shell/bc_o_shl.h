#pragma once
// A hyperlink text of the main window: blue, underlined, hand cursor; a left click raises clicked.
#include <QLabel>

class bc_o_shl : public QLabel {
    Q_OBJECT
  public:
    explicit bc_o_shl(const QString& text, QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
