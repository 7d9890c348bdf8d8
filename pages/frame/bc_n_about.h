#pragma once
// The links of the about page, the window's frame and the settings page: the about page's browser
// between the local page and the vendor's, translation sites in it, addresses in the default browser,
// the remote-assistance tool, and the web-page, contact-card and translation windows (each open once).
// None of them touches the database or asks whether the computer is online.
#include <QString>

class bc_w_main;
class w_openweb;

class bc_n_about {
  public:
    explicit bc_n_about(bc_w_main& w);

    void shl_1_clicked();
    void p_4_clicked();
    void p_1_clicked();
    void p_7_clicked();
    void p_6_clicked();
    void p_9_clicked();
    void shl_translate_clicked();
    void cb_update_clicked();

    // The text of shl_1 while the next click goes online.
    static inline const QString online = QStringLiteral("Vexlo在线");

  private:
    w_openweb* open_web();
    void show_site(const QString& url);

    bc_w_main& w;
};
