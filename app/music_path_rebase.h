#pragma once
// The one-time rebase of the stored song paths (bc_t_music and bc_t_playlist) into the current data
// folder, for databases brought from an older data folder or another system; row 9 of bc_t_parm says
// whether it is still to do (anything but "F" reads as yes).
#include <QString>

namespace music_path_rebase {

// Where a stored path points from the data folder `data_folder`. A file that exists there stays as it
// is. Otherwise "\" separators become "/", and a path through one of the data folder's own folders
// ("Music", "Song", "提示音" …, matched without case) is moved under `data_folder`, as is a relative path.
QString rebased(const QString& path, const QString& data_folder);

// Rebases the paths into gs_syspath, sets row 9 to "F" and commits, once; true when there was nothing
// to do. On a failed statement it shows the database-error window, rolls back (row 9 stays, so the
// next start tries again) and answers false.
bool run();

}  // namespace music_path_rebase
