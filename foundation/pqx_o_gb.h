#pragma once
// Group-box ancestor: the program's look for frames.
#include <QGroupBox>

class pqx_o_gb : public QGroupBox {
    Q_OBJECT
  public:
    explicit pqx_o_gb(QWidget* parent = nullptr);
    // The window that holds the frame, however deeply nested.
    QWidget* of_getparentwin() const;
};
