#pragma once
// Song files as the song lists take them in: the name a row shows, the folder-tree scan, the file
// dialog's choice, and the limits of the name and path columns.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct song_file {
    QString name;
    QString path;
};

// The name a song row shows for a file's own name: its last four characters dropped, then trimmed.
QString song_name_of(const QString& file_name);
// Whether a name ends in .mp3, .wma or .wav, in any case, once trimmed.
bool is_song_name(const QString& file_name);
// Whether a song's name and path fit the columns that store them.
bool song_fits(const song_file& song);

// Every song file of the folder tree, in the order the folders list them, a subfolder's songs where the
// subfolder stands; each path has passed the file-type check. Folders are entered, never added, however
// they are named; only regular files are songs. -1 when `folder` itself can't be searched, else 1.
long scan_song_folder(const QString& folder, const std::function<void(const song_file&)>& found);

// The song files chosen in the file dialog (several at once); one file alone passes the file-type
// check, several are taken as they are named. Empty when the dialog was cancelled.
QList<song_file> choose_song_files(QWidget* parent, const QString& title, const QString& initdir);

class pqx_w_message;
// The please-wait box with `text`, on screen (it draws itself as it shows); the caller closes it.
pqx_w_message* open_wait_box(const QString& text);

class pqx_o_dw;
// Asks for a folder ("歌曲目录") and runs `scan` on it under the please-wait box, `list` not repainting
// meanwhile. False when no folder was chosen.
bool scan_chosen_folder(QWidget* parent, pqx_o_dw& list, const std::function<void(const QString&)>& scan);

// One song file chosen in the file dialog, its path trimmed; empty when cancelled, and when the path is
// longer than the column holds (the operator is told).
QString choose_song_file(QWidget* parent, const QString& title);

// Tells the operator how many songs were left out for names or paths longer than the columns hold.
void report_skipped_songs(int count);
