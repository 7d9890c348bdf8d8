#pragma once
// Where the program's files live on this machine.
#include <QString>

namespace runtime_paths {

QString config_home();          // $XDG_CONFIG_HOME or ~/.config
QString config_folder();        // <config_home>/Tolvane: registry store and deployment settings
QString autostart_folder();     // <config_home>/autostart
QString default_data_folder();  // $XDG_DATA_HOME/Tolvane
QString runtime_folder();       // $XDG_RUNTIME_DIR, else the temporary folder

// The running program's data folder; files the program finds by bare name are looked up there.
void set_data_folder(const QString& folder);
QString data_folder();
// <data folder>/<name>; an absolute name stays as it is.
QString bare_name(const QString& name);

// "a" + "/" + "b" with exactly one separator; backslashes of stored Windows paths become "/".
QString join_path(const QString& folder, const QString& name);

// A stored or chosen path as the file system names it: the path itself when something has that name
// (a file's name may begin or end with blanks), else the path without its leading and trailing blanks.
QString named_path(const QString& path);

}  // namespace runtime_paths
