/*
 * Builds paths as strings from environment variables, the home folder and one process-wide
 * override of the data folder; nothing here creates a folder. A bare file name is placed in
 * whichever data folder is in force at the moment of the call.
 */
#include "platform/runtime/runtime_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/runtime/nullable.h"

namespace {

QString env_or(const char* name, const QString& fallback) {
    const QString v = qEnvironmentVariable(name);
    // A variable set to an empty string counts as unset; otherwise an empty XDG_CONFIG_HOME would
    // put the settings under the root folder.
    return v.isEmpty() ? fallback : v;
}

QString& data_folder_value() {
    static QString folder;
    return folder;
}

}  // namespace

namespace runtime_paths {

QString config_home() {
    return env_or("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
}
QString config_folder() {
    return config_home() + QStringLiteral("/Tolvane");
}
QString autostart_folder() {
    return config_home() + QStringLiteral("/autostart");
}

QString default_data_folder() {
    return env_or("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share")) +
           QStringLiteral("/Tolvane");
}

QString runtime_folder() {
    return env_or("XDG_RUNTIME_DIR", QDir::tempPath());
}

void set_data_folder(const QString& folder) {
    data_folder_value() = folder;
}

QString data_folder() {
    // An empty override means the default, so setting an empty folder undoes an earlier choice.
    return data_folder_value().isEmpty() ? default_data_folder() : data_folder_value();
}

QString bare_name(const QString& name) {
    if (QDir::isAbsolutePath(name))
        return name;
    return join_path(data_folder(), name);
}

QString named_path(const QString& path) {
    if (!path.isEmpty() && QFileInfo::exists(path))
        return path;
    return trim_blanks(path);
}

QString join_path(const QString& folder, const QString& name) {
    QString f = folder;
    QString n = name;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A lone "/" survives this loop: "/" and "a" give "/a", while "C:\d\" and "\x" give "C:/d/x".
    while (f.endsWith(QLatin1Char('/')) && f.size() > 1)
        f.chop(1);
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    if (f.isEmpty())
        return n;
    if (f == QLatin1String("/"))
        return f + n;
    return f + QLatin1Char('/') + n;
}

}  // namespace runtime_paths
