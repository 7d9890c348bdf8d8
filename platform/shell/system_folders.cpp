/*
 * Finds the running program's path through the Linux link /proc/self/exe.
 */
#include "platform/shell/system_folders.h"

#include <QFile>

QString getmodulefilename() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

quint32 getsystemdirectory(QString& /*lpbuffer*/, quint32 /*nsize*/) {
    return 0;
}
