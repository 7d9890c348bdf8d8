#pragma once
// The record window of one bell task "打铃任务": new ("#1N#2") or edit ("#1E#2" + taskid + "#3"). A new
// task takes the largest key + 1 and the present minute; a save is refused while another task rings at
// the same minute of the day.
#include "foundation/pqx_w_dwview.h"
#include "windows/frame/session_guard.h"

class bc_w_view_lingtask : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_lingtask(QWidget* parent = nullptr);

    void ue_new() override;
    void ue_save() override;

  private:
    // The form's time of the task on 1900-01-01 with 0 seconds (null stays null) before it is checked.
    void normalise_time();
    // Whether another task already rings at this minute; a failed read is reported (unknown) and
    // nothing is saved on a guess.
    enum class minute_use { free, taken, unknown };
    minute_use time_taken();

    session_guard session_;
};
