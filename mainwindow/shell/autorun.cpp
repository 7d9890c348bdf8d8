/*
 * Checks logon autostart by comparing the stored Run value with the running program's path.
 */
#include "mainwindow/shell/autorun.h"

#include <QCoreApplication>

#include "platform/runtime/registry_store.h"

namespace autorun {

QString command() {
    return QCoreApplication::applicationFilePath();
}

bool is_on() {
    QString value;
    if (registryget(QString::fromLatin1(run_key), QString::fromLatin1(value_name), value) != 1)
        return false;
    // A path left from before the program moved gives false.
    return value.trimmed() == command().trimmed();
}

}  // namespace autorun
