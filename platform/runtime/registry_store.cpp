/*
 * Stores named values under keys, in two places. Values of the run key become desktop entries in
 * the autostart folder, one file per value name; those of other keys go to an ini file in the
 * config folder. Set, get and delete each choose the place with the same test, so a value is
 * looked for where it was written. A command passes through exec_line on its way into a desktop
 * entry and through unquote_exec on its way out, so the two must change together. Success is 1 and
 * failure -1 on the run key's path.
 */
#include "platform/runtime/registry_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/runtime/ini_file.h"
#include "platform/runtime/private_files.h"
#include "platform/runtime/runtime_paths.h"

namespace {

bool is_run_key(const QString& key) {
    return key.compare(QLatin1String(run_key), Qt::CaseInsensitive) == 0;
}

QString desktop_file(const QString& valuename) {
    return runtime_paths::autostart_folder() + QLatin1Char('/') + valuename + QStringLiteral(".desktop");
}

// The program and its arguments: a leading quoted program path may be followed by arguments; an
// unquoted command is one program path (paths hold blanks).
QStringList exec_arguments(const QString& command) {
    const QString c = command.trimmed();
    if (!c.startsWith(QLatin1Char('"')))
        return {c};
    // Without a closing quote, all the text after the opening one is the program path.
    const qsizetype close = c.indexOf(QLatin1Char('"'), 1);
    if (close < 0)
        return {c.mid(1)};
    QStringList args{c.mid(1, close - 1)};
    // Arguments are split at blanks only, and runs of blanks collapse; quotes among them stay as
    // plain characters.
    args += c.mid(close + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return args;
}

// A command line as the Exec key wants it: every argument quoted, the characters the quoting reserves
// escaped, "%" doubled (it starts a field code), then the value's own escaping of backslashes and tabs.
QString exec_line(const QString& command) {
    // For example, "/opt/a b/app" -x 5% gives three arguments and is written as "/opt/a b/app"
    // "-x" "5%%".
    QStringList quoted;
    for (const QString& arg : exec_arguments(command)) {
        QString q;
        for (const QChar c : arg) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                q += QLatin1Char('\\');
            else if (c == QLatin1Char('%'))
                q += QLatin1Char('%');
            q += c;
        }
        quoted << QLatin1Char('"') + q + QLatin1Char('"');
    }
    QString line = quoted.join(QLatin1Char(' '));
    // This must come after the quoting, so that its backslashes are doubled as well: a $ in an
    // argument becomes \$ above and \\$ here, and one backslash ends up as four.
    line.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return line;
}

// exec_line read back: the command as it was given.
QString unquote_exec(const QString& exec) {
    // The two layers come off in reverse order. This first pass undoes the value's escaping, so
    // \\$ becomes \$; the second undoes the quoting and splits the arguments, leaving $.
    QString e;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        QChar c = exec[i];
        if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            const QChar n = exec[++i];
            c = n == QLatin1Char('s')   ? QChar(' ')
                : n == QLatin1Char('t') ? QChar('\t')
                : n == QLatin1Char('n') ? QChar('\n')
                : n == QLatin1Char('r') ? QChar('\r')
                                        : n;
        }
        e += c;
    }
    QStringList args;
    QString arg;
    // started tells an empty quoted argument, which is kept, from the gap between two blanks,
    // which adds nothing.
    bool in_quotes = false, started = false;
    for (qsizetype i = 0; i < e.size(); ++i) {
        const QChar c = e[i];
        if (in_quotes && c == QLatin1Char('\\') && i + 1 < e.size()) {
            arg += e[++i];
        } else if (c == QLatin1Char('"')) {
            in_quotes = !in_quotes;
            started = true;
        } else if (c == QLatin1Char('%') && i + 1 < e.size() && e[i + 1] == QLatin1Char('%')) {
            arg += c;
            ++i;
        } else if (c == QLatin1Char(' ') && !in_quotes) {
            if (started)
                args << arg;
            arg.clear();
            started = false;
        } else {
            arg += c;
            started = true;
        }
    }
    // The last argument has no blank after it to end it.
    if (started)
        args << arg;
    // A lone program comes back without quotes, even when its path holds blanks; exec_arguments
    // reads an unquoted command as one path. Nothing at all gives an empty text.
    if (args.size() <= 1)
        return args.value(0);
    const QString program = args.takeFirst();
    // Only the program needs quotes again, as exec_arguments splits what follows it at blanks.
    return QLatin1Char('"') + program + QStringLiteral("\" ") + args.join(QLatin1Char(' '));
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

// On -1 the caller's value is left as it was.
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
    // Passed as the default, so that a missing name differs from an empty answer, which still
    // counts as found.
    const QString marker = QStringLiteral("\x01missing");
    const QString v = profilestring(registry_file(), key, valuename, marker);
    if (v == marker)
        return -1;
    value = v;
    return 1;
}

int registryset(const QString& key, const QString& valuename, const QString& value) {
    if (is_run_key(key)) {
        // A line break would end the Exec line early and turn the rest into further lines of the
        // entry; exec_line doesn't escape it.
        if (!safe_name(valuename) || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) ||
            !QDir().mkpath(runtime_paths::autostart_folder()))
            return -1;
        // The text goes to a temporary file that replaces the entry only on commit, so a failure
        // leaves the old entry whole. A failed write makes commit fail too, which is why its own
        // result isn't looked at.
        QSaveFile f(desktop_file(valuename));
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        // Both texts are filled in by one arg call, so a "%2" inside the name isn't taken for a
        // placeholder.
        const QString text = QStringLiteral(
                                 "[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                 "X-GNOME-Autostart-enabled=true\n")
                                 .arg(valuename, exec_line(value));
        f.write(text.toUtf8());
        return f.commit() ? 1 : -1;
    }
    if (!mkpath_private(runtime_paths::config_folder()))
        return -1;
    return setprofilestring(registry_file(), key, valuename, value);
}

int registrydelete(const QString& key, const QString& valuename) {
    if (is_run_key(key)) {
        if (!safe_name(valuename))
            return -1;
        const QString f = desktop_file(valuename);
        // An entry that isn't there counts as deleted.
        return (!QFile::exists(f) || QFile::remove(f)) ? 1 : -1;
    }
    return removeprofilestring(registry_file(), key, valuename);
}
