#pragma once
// The about page: the browser with the local about page and the link pictures.
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "mainwindow/shell/bc_o_picture.h"
#include "platform/shell/web_view.h"

class tabpage_about : public QWidget {
    Q_OBJECT
  public:
    explicit tabpage_about(QWidget* parent = nullptr);

    QGroupBox* gb_4;
    web_view* ole_web;
    QLabel* st_sysversion;
    bc_o_picture* p_9;
    bc_o_picture* p_3;
    bc_o_picture* p_7;
    bc_o_picture* p_6;
};
