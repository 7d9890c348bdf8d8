#pragma once
// Deployment settings: one ini file readable only by its user (<config>/Tolvane/tolvane.ini, section
// "Tolvane"). Passwords and other secrets of the deployment live here, never in code.
#include <QString>

namespace settings {

QString file();
QString get(const QString& key, const QString& fallback = QString());
// Creates the file with owner-only permissions when missing. False when it can't be written.
bool set(const QString& key, const QString& value);

}  // namespace settings
