#include "platform/shell/instance_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/runtime/runtime_paths.h"

QString instance_folder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return runtime_paths::runtime_folder();
    // The temporary folder is shared by every user of the machine: another user may have made this
    // folder first, to hold our lock or to see our marks.
    const QString folder = QDir::tempPath() + QStringLiteral("/tolvane-%1").arg(getuid());
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QString();
    return folder;
}
