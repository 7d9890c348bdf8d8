/*
 * Creates folders, parents first, and empty files with their owner-only mode given at creation,
 * not changed afterwards.
 */
#include "platform/runtime/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool mkpath_private(const QString& folder) {
    if (folder.isEmpty())
        return false;
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !QFileInfo(parent).isDir() && !mkpath_private(parent))
        return false;
    // A failed mkdir still counts as success when another process has made the folder meanwhile.
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QFileInfo(folder).isDir();
}

bool create_private_file(const QString& file) {
    // O_EXCL leaves an existing file's content and mode alone; the open then fails, but the answer
    // is still true.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          private_file_mode);
    if (fd >= 0)
        ::close(fd);
    return QFileInfo::exists(file);
}
