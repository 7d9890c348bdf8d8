#pragma once
// The runtime's file and folder dialogs. Filters in the runtime's form: description,pattern pairs separated
// by commas, e.g. "MP3 Files (*.mp3),*.mp3,WMA Files (*.wma),*.wma"; several patterns as "*.mp3;*.wma".
// All answer 1 when chosen, 0 when cancelled, -1 on error. Open dialogs only offer existing files. A
// dialog given no folder starts in the user's documents folder where one is set up, else in the home
// folder; never in the program's working folder.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// pathname: the chosen file's full path; filename: its bare name.
int getfileopenname(QWidget* parent, const QString& title, QString& pathname, QString& filename,
                    const QString& extension = {}, const QString& filter = {}, const QString& initdir = {});
// Several files of one folder: `folder` (no trailing "/", so "" for the root) and the bare `filenames`.
int getfileopenname_multi(QWidget* parent, const QString& title, QString& folder, QStringList& filenames,
                          const QString& extension = {}, const QString& filter = {},
                          const QString& initdir = {});
int getfolder(QWidget* parent, const QString& title, QString& folder, const QString& initdir = {});
// pathname: full path as typed (no extension added unless `extension` is given and the name has none).
int getfilesavename(QWidget* parent, const QString& title, QString& pathname, QString& filename,
                    const QString& extension = {}, const QString& filter = {}, const QString& initdir = {});

// The dialog's own name filters for a filter in the runtime's form, e.g. "MP3 Files (*.mp3)" for the pair
// "MP3 Files (*.mp3),*.mp3" and "Songs (*.mp3 *.wma)" for "Songs,*.mp3;*.wma".
QStringList dialog_name_filters(const QString& filter);

struct file_dialog_request {
    enum class kind { open, open_multi, folder, save } what;
    QString title, extension, filter, initdir;
};
struct file_dialog_answer {
    int rc = 0;         // 1 chosen, 0 cancelled
    QStringList paths;  // full paths: one for open/folder/save, one or more (same folder) for open_multi
};
// Tests answer every dialog through one responder; an empty responder brings back the real dialogs.
using file_dialog_responder = std::function<file_dialog_answer(const file_dialog_request&)>;
void set_file_dialog_responder(file_dialog_responder responder);
