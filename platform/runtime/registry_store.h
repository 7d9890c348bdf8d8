#pragma once
// The registry the program reads and writes, kept in a file of the user's configuration folder
// (<config>/Tolvane/registry.ini: one section per key path, one entry per value name).
// The Windows "Run" key is the XDG autostart folder: value name N is <config>/autostart/N.desktop.
#include <QString>

inline constexpr auto run_key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

QString registry_file();

// 1 and the value in `value` when it exists, else -1 and `value` untouched.
int registryget(const QString& key, const QString& valuename, QString& value);
// 1 on success, -1 on failure.
int registryset(const QString& key, const QString& valuename, const QString& value);
// 1 when the value is gone afterwards, -1 when it could not be removed.
int registrydelete(const QString& key, const QString& valuename);
