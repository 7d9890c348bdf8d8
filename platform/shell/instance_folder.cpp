#include "platform/shell/instance_folder.h"

#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/runtime/runtime_paths.h"

QString instance_folder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return runtime_paths::runtime_folder();
    // The temporary folder is shared by every user of the machine; one user's copy must not stop another's.
    const QString folder = QDir::tempPath() + QStringLiteral("/tolvane-%1").arg(getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}
