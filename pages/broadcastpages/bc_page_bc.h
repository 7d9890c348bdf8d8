#pragma once
// What the immediate-broadcast page does: speak, export or stop the text, open a line of today's list,
// keep the prelude settings in "qelsys.ini" on the operator's clicks, and import a text file or a draft.
// The broadcasting engine drives the page's controls while it speaks; nothing here reacts to that.
#include <QObject>

class bc_w_main;
class tabpage_bc;

class bc_page_bc : public QObject {
    Q_OBJECT
  public:
    explicit bc_page_bc(bc_w_main& w);

    Q_INVOKABLE void cb_bc_play_clicked();
    Q_INVOKABLE void cb_bc_outwav_clicked();
    Q_INVOKABLE void cb_bc_stop_clicked();
    Q_INVOKABLE void dw_bclist_doubleclicked(long row);

    // The prelude row, on the operator's clicks only.
    Q_INVOKABLE void cbx_ding_clicked();
    Q_INVOKABLE void rb_qz_clicked(int choice);
    Q_INVOKABLE void p_2_clicked();

    Q_INVOKABLE void cb_bc_loadtxt_clicked();
    Q_INVOKABLE void cb_bc_loaddraft_clicked();

  private:
    // Refuses an empty or blank text with `message`; true when there is text to speak.
    bool has_text(const QString& message);

    bc_w_main& w;
    tabpage_bc& page;
};
