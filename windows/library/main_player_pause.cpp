/*
 * Remembers the url of the song it pauses, so that resume() can tell whether the player still
 * holds that song.
 */
#include "windows/library/main_player_pause.h"

#include "mainwindow/shell/bc_w_main.h"
#include "platform/media/media_player.h"

main_player_pause::main_player_pause(bc_w_main* main) : main_(main) {
    if (!main || !main->ole_player || main->ole_player->playstate() != media_player::playing)
        return;
    url_ = main->ole_player->url();
    main->ole_player->controls.pause();
    paused_ = true;
}

main_player_pause::~main_player_pause() {
    resume();
}

void main_player_pause::resume() {
    if (!paused_)
        return;
    // Cleared before the other checks, so the destructor does nothing after an explicit resume(),
    // even one that left the player alone.
    paused_ = false;
    // The QPointer turns null once the window is destroyed.
    if (!main_ || !main_->ole_player)
        return;
    media_player& player = *main_->ole_player;
    // Something else took the player over meanwhile (a timed song, a broadcast's music): leave it.
    if (player.playstate() != media_player::paused || player.url() != url_)
        return;
    if (main_->ib_work && !main_->ib_ling && !main_->ib_broadcast)
        player.controls.play();
}
