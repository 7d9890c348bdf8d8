/*
 * Converts script paths by turning each backslash into a slash; drive letters and case stay
 * untouched.
 */
#include "platform/shell/native_path.h"

#include "platform/runtime/runtime_paths.h"

QString native_path(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString native_bare_name(const QString& name) {
    return runtime_paths::bare_name(native_path(name));
}
