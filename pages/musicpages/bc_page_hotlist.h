#pragma once
// What the favourite-songs page does: the favourites (rows of task 0 with hotflag 1), adding song
// files as favourites, a favourite's settings, removing, searching and playing one at once.
#include <QObject>

class bc_w_main;
class tabpage_hotlist;

class bc_page_hotlist : public QObject {
    Q_OBJECT
  public:
    explicit bc_page_hotlist(bc_w_main& w);

    void dw_hotlist_ue_retrieve();
    Q_INVOKABLE void cb_hotlist_find_clicked();
    Q_INVOKABLE void cb_hotlist_edit_clicked();
    Q_INVOKABLE void cb_hotlist_remove_clicked();
    Q_INVOKABLE void cb_hotlist_add_clicked();
    Q_INVOKABLE void cb_hotlist_play_clicked();

  private:
    bc_w_main& w;
    tabpage_hotlist& page;
};
