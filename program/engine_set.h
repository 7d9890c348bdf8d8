#pragma once
// The clock, broadcast and player engines of the main window, as far as the build holds them. Each is
// made for the window and installed into it before the window opens; a missing one stays uninstalled
// and the window's functions of its names do nothing.
#include <memory>

class bc_n_broadcastpages;
class bc_n_musicpages;
class bc_n_frame;
class bc_w_main;
class broadcast_engine;
class clock_engine;
class player_engine;

class engine_set {
  public:
    explicit engine_set(bc_w_main& w);
    // Takes the engines out of the window first, so that nothing reaches them once they are gone.
    ~engine_set();
    engine_set(const engine_set&) = delete;
    engine_set& operator=(const engine_set&) = delete;

    bool has_clock() const { return clock_ != nullptr; }

  private:
    bc_w_main& w_;
    std::unique_ptr<clock_engine> clock_;
    std::unique_ptr<broadcast_engine> broadcast_;
    std::unique_ptr<player_engine> player_;
    // The behaviour of the frame, settings and about pages.
    std::unique_ptr<bc_n_frame> frame_pages_;
    // The behaviour of the broadcasting pages.
    std::unique_ptr<bc_n_broadcastpages> broadcast_pages_;
    // The behaviour of the music pages.
    std::unique_ptr<bc_n_musicpages> music_pages_;
};
