#pragma once
#include <QString>

// A path as the program's scripts write it ("\" between folders) in the form of this system ("/").
QString native_path(const QString& path);
// native_path of a name found by bare name: relative names are looked up in the data folder.
QString native_bare_name(const QString& name);
