/*
 * Reads and writes string values in one section of a single ini file, whose path is worked out
 * anew at each call.
 */
#include "platform/runtime/settings.h"

#include <QDir>
#include <QFile>

#include "platform/runtime/ini_file.h"
#include "platform/runtime/private_files.h"
#include "platform/runtime/runtime_paths.h"

namespace {
const QString section = QStringLiteral("Tolvane");
}

namespace settings {

QString file() {
    return runtime_paths::config_folder() + QStringLiteral("/tolvane.ini");
}

QString get(const QString& key, const QString& fallback) {
    return profilestring(file(), section, key, fallback);
}

bool set(const QString& key, const QString& value) {
    const QString path = file();
    if (!mkpath_private(runtime_paths::config_folder()) || !create_private_file(path))
        return false;
    // Covers a file that already existed with wider permissions: they are narrowed before the new
    // value is written into it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return setprofilestring(path, section, key, value) == 1;
}

}  // namespace settings
