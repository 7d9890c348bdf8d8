#pragma once
// The please-wait box: a top-most box with one line of text. The caller opens it with the text as the
// parameter (open_popup(new pqx_w_message, text)), does its work and closes it; it deletes itself
// when closed.
#include "foundation/pqx_w_master.h"

class QLabel;
class QGroupBox;

class pqx_w_message : public pqx_w_master {
    Q_OBJECT
  public:
    explicit pqx_w_message(QWidget* parent = nullptr);

    void on_open() override;
    // Shown, the box is painted at once: the caller's work follows without a return to the event loop.
    void setVisible(bool visible) override;

    QLabel* st_msg;
    QGroupBox* gb_1;
};
