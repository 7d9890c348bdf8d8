/*
 * Makes the engines and page objects the build holds and keeps them alive while the window uses
 * them. Preprocessor checks settle what exists; the constructor makes the engines, hands the
 * window plain pointers to them and makes the pages last, and the destructor goes the other way.
 */
#include "program/engine_set.h"

#include "mainwindow/shell/bc_w_main.h"

// The build defines TOLVANE_WITH_<ENGINE> for each engine folder it holds.
#if defined(TOLVANE_WITH_CLOCK) && __has_include("mainwindow/clock/bc_n_clock.h")
#include "mainwindow/clock/bc_n_clock.h"
#define TOLVANE_CLOCK_ENGINE 1
#endif
#if defined(TOLVANE_WITH_BROADCAST) && __has_include("mainwindow/broadcast/bc_n_broadcast.h")
#include "mainwindow/broadcast/bc_n_broadcast.h"
#define TOLVANE_BROADCAST_ENGINE 1
#endif
#if defined(TOLVANE_WITH_PLAYER) && __has_include("mainwindow/player/bc_n_player.h")
#include "mainwindow/player/bc_n_player.h"
#define TOLVANE_PLAYER_ENGINE 1
#endif
// And TOLVANE_WITH_<PAGES> for each page folder.
#if defined(TOLVANE_WITH_FRAME_PAGES) && __has_include("pages/frame/bc_n_frame.h")
#include "pages/frame/bc_n_frame.h"
#define TOLVANE_FRAME_PAGES 1
#else
// No object of this is made, as the make_unique below is left out with it; it completes the type
// the header declares, which unique_ptr needs to delete its member.
class bc_n_frame {};
#endif
#if defined(TOLVANE_WITH_MUSICPAGES_PAGES) && __has_include("pages/musicpages/bc_n_musicpages.h")
#include "pages/musicpages/bc_n_musicpages.h"
#define TOLVANE_MUSIC_PAGES 1
#else
class bc_n_musicpages {};
#endif
#if defined(TOLVANE_WITH_BROADCASTPAGES_PAGES) && __has_include("pages/broadcastpages/bc_n_broadcastpages.h")
#include "pages/broadcastpages/bc_n_broadcastpages.h"
#define TOLVANE_BROADCAST_PAGES 1
#else
class bc_n_broadcastpages {};
#endif

engine_set::engine_set(bc_w_main& w) : w_(w) {
#ifdef TOLVANE_CLOCK_ENGINE
    clock_ = std::make_unique<bc_n_clock>(w);
#endif
#ifdef TOLVANE_BROADCAST_ENGINE
    broadcast_ = std::make_unique<bc_n_broadcast>(w);
#endif
#ifdef TOLVANE_PLAYER_ENGINE
    player_ = std::make_unique<bc_n_player>(w);
#endif
    // An engine the build leaves out goes in as null.
    w_.install_engines(clock_.get(), broadcast_.get(), player_.get());
#ifdef TOLVANE_FRAME_PAGES
    frame_pages_ = std::make_unique<bc_n_frame>(w_);
#endif
#ifdef TOLVANE_BROADCAST_PAGES
    broadcast_pages_ = std::make_unique<bc_n_broadcastpages>(w_);
#endif
#ifdef TOLVANE_MUSIC_PAGES
    music_pages_ = std::make_unique<bc_n_musicpages>(w_);
#endif
}

engine_set::~engine_set() {
#ifdef TOLVANE_MUSIC_PAGES
    // Members are destroyed only after this body, so the pages are reset by hand to be gone before
    // the window lets go of the engines, which are still alive then.
    music_pages_.reset();
#endif
#ifdef TOLVANE_BROADCAST_PAGES
    broadcast_pages_.reset();
#endif
#ifdef TOLVANE_FRAME_PAGES
    frame_pages_.reset();
#endif
    w_.install_engines(nullptr, nullptr, nullptr);
}
