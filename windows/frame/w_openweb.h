#pragma once
// A small browser window without a title bar: the vendor's site when it opens, a microblog's share page
// (filled with a short text about the program) from either share picture, and "退出" to close it. A
// modeless pop-up; it touches no data.
#include <QUrl>
#include <QWidget>

class QPushButton;
class bc_o_picture;
class web_view;

class w_openweb : public QWidget {
    Q_OBJECT
  public:
    explicit w_openweb(QWidget* parent = nullptr);

    bc_o_picture* p_2;
    QPushButton* cb_1;
    bc_o_picture* p_1;
    web_view* ole_1;

    Q_INVOKABLE void on_open();
    Q_INVOKABLE void p_2_clicked();
    Q_INVOKABLE void p_1_clicked();

    // The share pages' addresses, their values URL-encoded.
    static QUrl sina_share();
    static QUrl tencent_share();
};
