#pragma once
#include <QString>

// Gives a file or folder a new name or moves it; a file may move to another file system, a folder may not.
// An existing entry of the new name is never replaced: the move fails instead. True when done.
bool movefile(const QString& lpold, const QString& lpnew);
