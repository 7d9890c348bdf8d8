/*
 * Asks the user for files or a folder and hands the choice back through reference parameters. Each
 * of the four public functions packs its arguments into a request, run_dialog answers it, and
 * checked reduces the answer to 1, 0 or -1. The answer comes from the installed responder if there
 * is one, else from a Qt dialog set up for the request's kind. The callers' variables are assigned
 * only on 1, so a cancelled or failed dialog leaves them as they were.
 */
#include "platform/runtime/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeView>

#include "platform/runtime/window_manager.h"

#include "platform/runtime/termination.h"

namespace {

// Holds the one responder that set_file_dialog_responder replaces and run_dialog consults. It
// starts as an empty std::function, which tests false, so real dialogs are shown until one is set.
file_dialog_responder& responder() {
    static file_dialog_responder r;
    return r;
}

QString dialog_start_folder() {
    // The documents folder where it exists (the user dirs' XDG_DOCUMENTS_DIR, else ~/Documents).
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// The list's size, type and date are shown whole, however long the locale writes a date; the name takes
// the room left.
void show_columns_whole(QFileDialog& dialog) {
    // Found by the object name Qt gives the detail list in its own dialog. A native dialog has no
    // such child, so run_dialog turns the native one off before calling this.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call above, which sets the mode of every column, the name's included.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

file_dialog_answer run_dialog(QWidget* parent, const file_dialog_request& request) {
    // At the session's end nobody is there to choose: cancelled.
    if (termination_requested())
        return {};
    if (responder())
        return responder()(request);
    QFileDialog dialog(parent ? parent : opener_window(), request.title,
                       request.initdir.isEmpty() ? dialog_start_folder() : request.initdir);
    // The program's own dialog everywhere: the same look and texts whatever desktop runs it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    show_columns_whole(dialog);
    using kind = file_dialog_request::kind;
    switch (request.what) {
        case kind::open:
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case kind::open_multi:
            dialog.setFileMode(QFileDialog::ExistingFiles);
            break;
        case kind::folder:
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
        case kind::save:
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            break;
    }
    // Suffixes and patterns concern files only, so a folder request skips both.
    if (request.what != kind::folder) {
        const QStringList filters = dialog_name_filters(request.filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        if (!request.extension.isEmpty())
            dialog.setDefaultSuffix(request.extension);
    }
    file_dialog_answer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.paths = dialog.selectedFiles();
    answer.rc = answer.paths.isEmpty() ? 0 : 1;
    return answer;
}

// A chosen path the caller can use, or -1 for an answer that holds none.
int checked(const file_dialog_answer& answer) {
    // A responder may return anything: an rc other than 0 or 1 is an error, and so is a 1 that
    // comes without a usable first path.
    if (answer.rc != 1)
        return answer.rc == 0 ? 0 : -1;
    if (answer.paths.isEmpty() || answer.paths.first().isEmpty())
        return -1;
    return 1;
}

QString without_trailing_slash(QString folder) {
    // Strips every slash at the end, so "/" becomes "". getfolder guards against that, while
    // getfileopenname_multi wants it.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

}  // namespace

QStringList dialog_name_filters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char(','));
    // Steps through whole pairs; a last part without a partner is dropped, so "A,*.a,B" gives one
    // filter. A comma inside a description would shift the pairs after it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        // "*.mp3; *.wma" becomes "(*.mp3 *.wma)": the ends of each pattern are trimmed and the
        // semicolon turns into the space Qt expects. With an empty description, this bracket is
        // the whole filter.
        const QString wanted = QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
        // The dialog takes its patterns from a closing bracket of the text; a description that already
        // shows them is kept as written.
        if (description.endsWith(wanted))
            result << description;
        else
            result << QStringLiteral("%1 %2").arg(description, wanted).trimmed();
    }
    return result;
}

int getfileopenname(QWidget* parent, const QString& title, QString& pathname, QString& filename,
                    const QString& extension, const QString& filter, const QString& initdir) {
    const file_dialog_answer answer =
        run_dialog(parent, {file_dialog_request::kind::open, title, extension, filter, initdir});
    const int rc = checked(answer);
    if (rc == 1) {
        pathname = answer.paths.first();
        filename = QFileInfo(pathname).fileName();
    }
    return rc;
}

int getfileopenname_multi(QWidget* parent, const QString& title, QString& folder, QStringList& filenames,
                          const QString& extension, const QString& filter, const QString& initdir) {
    const file_dialog_answer answer =
        run_dialog(parent, {file_dialog_request::kind::open_multi, title, extension, filter, initdir});
    const int rc = checked(answer);
    if (rc != 1)
        return rc;
    // The first path sets the folder that all the others must share, since the caller gets one
    // folder and bare names. Names collect in a local list, so a stray path found late returns -1
    // with neither output touched.
    const QString first_folder = QFileInfo(answer.paths.first()).absolutePath();
    QStringList names;
    for (const QString& path : answer.paths) {
        const QFileInfo info(path);
        if (info.absolutePath() != first_folder || info.fileName().isEmpty())
            return -1;
        names << info.fileName();
    }
    folder = without_trailing_slash(first_folder);
    filenames = names;
    return 1;
}

int getfolder(QWidget* parent, const QString& title, QString& folder, const QString& initdir) {
    const file_dialog_answer answer =
        run_dialog(parent, {file_dialog_request::kind::folder, title, {}, {}, initdir});
    const int rc = checked(answer);
    // The root stays "/", as stripping it would leave an empty path; "/home/x/" becomes "/home/x".
    if (rc == 1)
        folder = answer.paths.first() == QLatin1String("/") ? answer.paths.first()
                                                            : without_trailing_slash(answer.paths.first());
    return rc;
}

int getfilesavename(QWidget* parent, const QString& title, QString& pathname, QString& filename,
                    const QString& extension, const QString& filter, const QString& initdir) {
    const file_dialog_answer answer =
        run_dialog(parent, {file_dialog_request::kind::save, title, extension, filter, initdir});
    const int rc = checked(answer);
    if (rc != 1)
        return rc;
    QString path = answer.paths.first();
    const QFileInfo info(path);
    // With extension "txt", "report" becomes "report.txt" and "report.old" stays. The Qt dialog
    // was given the same suffix, so this matters for paths from a responder. The filename is taken
    // from the completed path to match.
    if (!extension.isEmpty() && info.suffix().isEmpty() && !info.fileName().isEmpty())
        path += QLatin1Char('.') + extension;
    pathname = path;
    filename = QFileInfo(path).fileName();
    return 1;
}

void set_file_dialog_responder(file_dialog_responder r) {
    responder() = std::move(r);
}
