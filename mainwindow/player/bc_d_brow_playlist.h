#pragma once
// The current playlist: the songs of one music task (favourite songs left out) in play order, with the
// player's mark of the playing song.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_brow_playlist();
