#pragma once
// Holds the main window's song paused while the operator listens to another player. Made, it pauses the
// main player only when it plays; resume() (or the destructor) plays it again only when this pause
// stopped it, the player still holds that song paused, and music may sound now: working time, no bell
// ringing and no text being spoken.
#include <QPointer>
#include <QString>

class bc_w_main;

class main_player_pause {
  public:
    explicit main_player_pause(bc_w_main* main);
    ~main_player_pause();
    main_player_pause(const main_player_pause&) = delete;
    main_player_pause& operator=(const main_player_pause&) = delete;

    // Whether this pause stopped a playing song.
    bool paused() const { return paused_; }
    void resume();

  private:
    QPointer<bc_w_main> main_;
    QString url_;
    bool paused_ = false;
};
