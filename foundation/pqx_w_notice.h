#pragma once
// A coloured pop-up with one word that closes itself one second after it opened. It takes neither
// clicks nor keys nor the focus, and deletes itself when closed.
#include <QTimer>

#include "foundation/pqx_w_master.h"

class pqx_o_st;

class pqx_w_notice : public pqx_w_master {
    Q_OBJECT
  public:
    void on_open() override;
    // The window's timer: stops it and closes the window.
    Q_INVOKABLE void timer();
    bool timer_running() const { return timer_.isActive(); }
    int timer_interval() const { return timer_.interval(); }

    pqx_o_st* st_1;

  protected:
    // Sizes and positions in layout units; panel is the stored colour of the word's panel.
    pqx_w_notice(const QString& word, int width, const QRect& text_rect, int frame_width, long panel);
    void paintEvent(QPaintEvent* e) override;

  private:
    QRect frame_;
    long panel_;
    QTimer timer_;
};
