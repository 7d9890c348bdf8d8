#pragma once
// The application object: the start-up sequence up to the main window, the single-instance check, the
// sound output for the program's short sounds, and the idle log-out.
#include <QObject>
#include <QPointer>
#include <memory>

#include "app/idle_detector.h"

class bc_w_main;
class engine_set;
class sound_output;

class vexlo : public QObject {
    Q_OBJECT
  public:
    // The program's short sounds play on `output`, or on a media player of their own when none is given.
    explicit vexlo(sound_output* output = nullptr);
    ~vexlo() override;

    // Seconds without input after which the logged-in user is logged out.
    static constexpr int idle_timeout = 1200;

    // The open event. False when the program is to end at once: another copy runs (its window has been
    // brought to the front), the database can't be used (after "数据库连接失败!"), or the session ends
    // meanwhile (quietly).
    bool open();
    // open(), then the event loop until the main window has shut down; the process's exit code. The end of
    // the session, from the first moment on, ends it as the operator's exit does, with the status 0.
    int run();

    // The idle event: logs the logged-in user out.
    Q_INVOKABLE void idle();

    bc_w_main* main_window() const { return main_.get(); }
    idle_detector& idle_timer() { return idle_; }

  signals:
    // The main window has shut down; the program ends.
    void ended();

  private:
    // Closes the splash at the window timer's first tick when no clock engine is there to do it.
    void close_splash_at_first_tick();
    // The session's end: the main window, if there is one, shuts down as on exit, and every event loop
    // ends, the modal windows' and boxes' with them, so nothing waits for an answer.
    void end_session();

    std::unique_ptr<sound_output> own_output_;
    idle_detector idle_;
    std::unique_ptr<bc_w_main> main_;
    std::unique_ptr<engine_set> engines_;
    bool failed_ = false;
    bool shut_down_ = false;
};

// The end of the process once run() has returned. Everything the program keeps is written by then and its
// sounds are stopped; tearing down what it holds (lists, players, web views, the heap) would only cost
// time, the more the longer it ran. The database connection is closed in order, then the process ends
// with `status`.
[[noreturn]] void end_program(int status);
