#pragma once
// The clock engine of the main window: its one-second timer (clock and working-period text, status
// line, working flag, the daily reload of the three hidden day lists, silence outside working time,
// the icon flip), the working period of the day and the bell engine with the bell player ole_ling.
//
// Timing: the window timer and the bell tick both come just after each second boundary of the runtime
// clock. The window's own timer drives timer(), which re-arms it for the next boundary each time; the
// bell tick runs through iuo_ling (bound to "ue_ling") from a ticker of this engine, because the timing
// object's own timer may wander by tens of milliseconds. A jump of the system clock is seen at once.
//
// The bell player is made ready before a bell's minute: in the minute before, the file of the bell due
// next is loaded paused and silent, so that the bell sounds at once when its minute comes.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include "mainwindow/clock/clock_change_watch.h"
#include "mainwindow/clock/second_ticker.h"
#include "mainwindow/shell/bc_w_main_engines.h"
#include "platform/runtime/nullable.h"

class bc_w_main;
class bc_o_dw;
class dw_object;
class pqx_n_timing;

class bc_n_clock : public QObject, public clock_engine {
    Q_OBJECT
  public:
    // Gives the window's three day lists their DataWindow objects and loading; the program installs
    // the engine on the window (install_engines) before the window opens.
    explicit bc_n_clock(bc_w_main& w);
    ~bc_n_clock() override;

    void timer() override;
    void time_changed() override;
    void wf_setwork() override;
    void wf_setstatus(const QString& as_text, const QString& as_color) override;
    void ue_init_ling() override;
    void ue_ling() override;
    void wf_ling_play(qint32 al_taskid) override;
    void wf_ling_stop() override;
    void wf_ling_linglist() override;
    bool bell_pending() const override;

    // The bell sound of a bell type: the continuous bell for 0, the intermittent bell for any other
    // value or none.
    static QString bell_file(const nlong& lingtype);

    // Tests and benchmarks: the watch whose changed() stands for a jump of the system clock, and the
    // ticker of the bell tick.
    clock_change_watch& clock_watch() { return watch_; }
    second_ticker& bell_ticker() { return ticker_; }
    // The file loaded ready on the bell player, "" when none.
    QString prepared_bell() const { return prepared_file_; }

  private:
    void ole_ling_playstatechange(int newstate);
    void bell_tick();
    // Gives a day list its DataWindow object and its loading: all rows, or those of the day.
    void own_list(bc_o_dw* control, const dw_object& object, bool by_day);
    // The gates of the bell tick in `minute`: working time, bells on, none ringing, none yet this minute.
    bool bells_open(const QDateTime& minute) const;
    // The row of the bell list that a tick at `now` rings (gates aside), 0 when none.
    long bell_row(const QDateTime& now) const;
    // The first row of the bell list due in `minute` (its time and the weekday of its date), 0 when none.
    long due_row(const QDateTime& minute) const;
    // Plays the bell file on the bell player, from where it waits when it was made ready.
    void start_bell(const QString& file);
    void prepare_bell(const QDateTime& minute);
    void release_prepared();
    void realign_window_timer();

    bc_w_main& w_;
    clock_change_watch watch_;
    second_ticker ticker_;
    QPointer<pqx_n_timing> ling_timing_;
    // The minute of the previous bell tick: minutes that had no tick at all are looked at late.
    QDateTime last_bell_minute_;
    // The minute of the bell tick that is running, for the bell it starts, and the type its row in
    // the day list holds: what rings when the task's own type can't be read.
    QDateTime ringing_minute_;
    nlong ringing_listed_type_;
    // A bell started by wf_ling_play has not yet reported that it stopped, nor (bell_reported_) anything.
    bool sounding_ = false;
    bool bell_reported_ = true;
    // The window timer's tick waits one turn of the events for the report of a bell it just started.
    bool tick_deferred_ = false;
    QString prepared_file_;
    // A day list failed to load since the reload began.
    bool load_failed_ = false;
};
