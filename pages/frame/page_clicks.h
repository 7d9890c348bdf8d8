#pragma once
// Giving a page behaviour's handler to a control of the main window: each click runs it, for as long as
// the control lives.
#include <QAbstractButton>

#include "mainwindow/shell/bc_o_label.h"

template <typename Owner>
void on_clicked(QAbstractButton* control, Owner* owner, void (Owner::*handler)()) {
    QObject::connect(control, &QAbstractButton::clicked, control, [owner, handler] { (owner->*handler)(); });
}

template <typename Owner>
void on_clicked(bc_o_label* control, Owner* owner, void (Owner::*handler)()) {
    QObject::connect(control, &bc_o_label::clicked, control, [owner, handler] { (owner->*handler)(); });
}
