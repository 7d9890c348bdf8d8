#pragma once
// What the broadcast-task page does: the tasks of a date range narrowed by a keyword, the selected
// task's text, start/stop, view, edit, new and delete. Every change clears the main window's refresh
// mark, so the clock rebuilds today's schedule at its next tick.
#include <QObject>

class bc_w_main;
class tabpage_bctask;

class bc_page_bctask : public QObject {
    Q_OBJECT
  public:
    explicit bc_page_bctask(bc_w_main& w);

    // dw_bctask's events.
    void dw_bctask_ue_retrieve();
    Q_INVOKABLE void ue_setstopflag();
    // dw_bctask_bccontent's load.
    Q_INVOKABLE void dw_bctask_bccontent_ue_retrieve();

    Q_INVOKABLE void cb_bctask_stop_clicked();
    Q_INVOKABLE void cb_bctask_view_clicked();
    Q_INVOKABLE void cb_bctask_edit_clicked();
    Q_INVOKABLE void cb_bctask_new_clicked();
    Q_INVOKABLE void cb_bctask_delete_clicked();

  private:
    void post_content();
    // Re-reads `row` from the database after a change of it.
    void reread(long row);

    bc_w_main& w;
    tabpage_bctask& page;
};
