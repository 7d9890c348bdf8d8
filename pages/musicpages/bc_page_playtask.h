#pragma once
// What the music-task page does: the music tasks of a date range with the current one marked, start/stop,
// view, edit, add and delete (the task with its songs, in one unit of work). Every change reloads the
// play list and clears the refresh mark, so the clock reloads today's music tasks at its next tick.
#include <QObject>

class bc_w_main;
class tabpage_playtask;

class bc_page_playtask : public QObject {
    Q_OBJECT
  public:
    explicit bc_page_playtask(bc_w_main& w);

    void dw_playtask_ue_retrieve();
    Q_INVOKABLE void ue_setstopflag();
    Q_INVOKABLE void cb_playtask_stop_clicked();
    Q_INVOKABLE void cb_playtask_view_clicked();
    Q_INVOKABLE void cb_playtask_edit_clicked();
    Q_INVOKABLE void cb_plsytask_new_clicked();
    Q_INVOKABLE void cb_playtask_delete_clicked();

  private:
    // The current row, or 0 after telling the operator to choose one.
    long chosen(const QString& request);
    // Re-reads `row` and puts the current task's mark back.
    void reread(long row);
    // The play list and today's lists follow the change.
    void changed();

    bc_w_main& w;
    tabpage_playtask& page;
};
