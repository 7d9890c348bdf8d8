/*
 * Draws a bordered panel with one word over a plain background and closes the window by timer. The
 * constructor prepares label, colours and timer, on_open() starts the countdown, and timer() ends
 * it with a close that also deletes the window.
 */
#include "foundation/pqx_w_notice.h"

#include <QPainter>

#include "foundation/pqx_o_st.h"
#include "platform/runtime/layout_units.h"

namespace {
const long yellow = 65535;
}

pqx_w_notice::pqx_w_notice(const QString& word, int width, const QRect& text_rect, int frame_width,
                           long panel)
    : pqx_w_master(nullptr), frame_(pbrect(5, 4, frame_width, 224)), panel_(panel) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString());
    set_frame(false, false, false, false, false);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    set_size(width, 232);
    QPalette p = palette();
    p.setColor(QPalette::Window, pb_color(32896));
    setPalette(p);
    setAutoFillBackground(true);

    st_1 = new pqx_o_st(this);
    st_1->setGeometry(text_rect);
    st_1->setText(word);
    st_1->setAlignment(Qt::AlignCenter);
    st_1->setFont(pb_font(QStringLiteral("微软雅黑"), 26, 700));
    QPalette tp = st_1->palette();
    // The label draws with the Disabled colours, as the whole window is disabled below.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        tp.setColor(group, QPalette::WindowText, pb_color(yellow));
        tp.setColor(group, QPalette::Window, pb_color(panel));
    }
    st_1->setPalette(tp);

    setEnabled(false);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &pqx_w_notice::timer);
}

void pqx_w_notice::on_open() {
    pqx_w_master::on_open();
    timer_.start(1000);
}

void pqx_w_notice::timer() {
    // The timer repeats, so it is stopped before the close.
    timer_.stop();
    close();
}

void pqx_w_notice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int line = pbx(15);
    painter.setPen(QPen(pb_color(yellow), line));
    painter.setBrush(pb_color(panel_));
    // The pen straddles the rectangle's edge, so half its width comes off each side: a 3 pixel
    // line insets by 1.
    painter.drawRect(frame_.adjusted(line / 2, line / 2, -line / 2, -line / 2));
}
