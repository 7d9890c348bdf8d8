#pragma once
// The song file-type check: before a song file's path is stored, a file whose extension disagrees with
// what its first bytes prove it to be is renamed, in its folder, to the matching extension.
#include <QString>

// The path under which the file lies after the check: the argument as the file system names it (without
// its leading and trailing blanks only when no file has the name as given), or that path with its last
// three characters replaced by "wma" (an ASF header) or "mp3" (an ID3v2 tag or an MPEG audio frame).
// Only a regular file whose name ends in a dot and three characters is renamed, never over an existing
// file, and the stored rows naming the old path (library songs, playlist songs, background music) are
// moved to the new one in the same commit; when they can't be, the file keeps its name. Shows nothing.
QString bc_f_checkmusic(const QString& as_filename);

// What the first bytes of a file prove: nothing, ASF (.wma) or MPEG audio (.mp3).
enum class song_content { unknown, asf, mpeg };
song_content song_content_of(const QByteArray& head);
