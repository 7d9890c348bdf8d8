#pragma once
#include <QString>

// The full path of the running program's file, whatever its length; the empty text when the system
// doesn't tell it.
QString getmodulefilename();
// This system has no Windows system folder: answers 0 and leaves lpbuffer as it was.
quint32 getsystemdirectory(QString& lpbuffer, quint32 nsize);
