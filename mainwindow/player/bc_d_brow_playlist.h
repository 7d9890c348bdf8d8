#pragma once
// The current playlist: the songs of one music task (favourite songs left out) in play order, with the
// player's mark of the playing song.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_brow_playlist();

// The stored columns of those song lines, by musicorder, saved to bc_t_playlist (whose musicid the
// database assigns); `extra` adds columns of the SELECT's own, each declared by the caller.
dw_object playlist_lines(const QString& name, const QString& extra = QString());
