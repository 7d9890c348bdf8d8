#pragma once
// The frame windows' buttons: hand pointer, and Enter doesn't press them.
#include <QRect>
#include <QString>

class QWidget;
class pqx_o_cb;

// `at` in pixels.
pqx_o_cb* frame_button(QWidget* parent, const QString& text, const QRect& at);
