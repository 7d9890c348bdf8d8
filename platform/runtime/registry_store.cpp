#include "platform/runtime/registry_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/runtime/ini_file.h"
#include "platform/runtime/runtime_paths.h"

namespace {

bool is_run_key(const QString& key) {
    return key.compare(QLatin1String(run_key), Qt::CaseInsensitive) == 0;
}

QString desktop_file(const QString& valuename) {
    return runtime_paths::autostart_folder() + QLatin1Char('/') + valuename + QStringLiteral(".desktop");
}

// A command line as the Exec key wants it: one quoted program path, optional arguments after it.
QString exec_line(const QString& command) {
    QString c = command.trimmed();
    if (c.startsWith(QLatin1Char('"')))
        return c;
    QString escaped = c;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString unquote_exec(const QString& exec) {
    QString e = exec.trimmed();
    if (!(e.startsWith(QLatin1Char('"')) && e.endsWith(QLatin1Char('"')) && e.size() >= 2))
        return e;
    QString out;
    for (int i = 1; i < e.size() - 1; ++i) {
        if (e[i] == QLatin1Char('\\') && i + 1 < e.size() - 1)
            ++i;
        out += e[i];
    }
    return out;
}

// A sanitised value name: no path separators, so the entry stays inside the autostart folder.
bool safe_name(const QString& valuename) {
    return !valuename.isEmpty() && !valuename.contains(QLatin1Char('/')) &&
           valuename != QLatin1String("..") && valuename != QLatin1String(".");
}

}  // namespace

QString registry_file() {
    return runtime_paths::config_folder() + QStringLiteral("/registry.ini");
}

int registryget(const QString& key, const QString& valuename, QString& value) {
    if (is_run_key(key)) {
        if (!safe_name(valuename))
            return -1;
        const QString f = desktop_file(valuename);
        if (!QFile::exists(f))
            return -1;
        const QString exec =
            profilestring(f, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"), QString());
        if (exec.isEmpty())
            return -1;
        value = unquote_exec(exec);
        return 1;
    }
    const QString marker = QStringLiteral("\x01missing");
    const QString v = profilestring(registry_file(), key, valuename, marker);
    if (v == marker)
        return -1;
    value = v;
    return 1;
}

int registryset(const QString& key, const QString& valuename, const QString& value) {
    if (is_run_key(key)) {
        if (!safe_name(valuename) || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) ||
            !QDir().mkpath(runtime_paths::autostart_folder()))
            return -1;
        QSaveFile f(desktop_file(valuename));
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        const QString text = QStringLiteral(
                                 "[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                 "X-GNOME-Autostart-enabled=true\n")
                                 .arg(valuename, exec_line(value));
        f.write(text.toUtf8());
        return f.commit() ? 1 : -1;
    }
    if (!QDir().mkpath(runtime_paths::config_folder()))
        return -1;
    return setprofilestring(registry_file(), key, valuename, value);
}

int registrydelete(const QString& key, const QString& valuename) {
    if (is_run_key(key)) {
        if (!safe_name(valuename))
            return -1;
        const QString f = desktop_file(valuename);
        return (!QFile::exists(f) || QFile::remove(f)) ? 1 : -1;
    }
    return removeprofilestring(registry_file(), key, valuename);
}
