#pragma once
// What the program creates for itself (its database, settings, logs) is readable by its user only.
#include <QString>

inline constexpr int private_file_mode = 0600;

// Creates the folder and its missing parents; the folders it makes are open to their user only.
bool mkpath_private(const QString& folder);
// Creates an empty file open to its user only when none exists; true when the file exists afterwards.
bool create_private_file(const QString& file);
