#pragma once
// Whether a path holds something the player can be given, found without decoding it: a regular file
// whose first bytes (at most 1 MB) show an audio or media format. mpv itself would probe a file it
// can't recognise for seconds (a 2 GB file of zeros costs a core for about 2 s).
#include <QString>

enum class media_file {
    playable,
    missing,     // nothing at the path, or a link to nothing
    not_a_file,  // a folder, a pipe, a device or a socket
    unreadable,  // a regular file that can't be opened for reading
    not_media,   // a regular file in no format the player knows
};

media_file check_media_file(const QString& path);
