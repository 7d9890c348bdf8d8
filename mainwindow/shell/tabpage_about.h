#pragma once
// The about page: the browser with the local about page and the link pictures.
#include <QWidget>

class QGroupBox;
class QLabel;
class bc_o_picture;
class web_view;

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
