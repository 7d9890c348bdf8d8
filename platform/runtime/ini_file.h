#pragma once
// Ini files read and written line by line: sections and keys match without case, keys are trimmed,
// a value is kept as written (a comma is just a character), and a write leaves every other line alone.
#include <QString>

// The value of key in section, or def when the file, section or key is missing.
QString profilestring(const QString& file, const QString& section, const QString& key, const QString& def);
// The leading integer of the value (0 when it has none), or def when the file, section or key is missing.
int profileint(const QString& file, const QString& section, const QString& key, int def);
// 1 on success, -1 when the file can't be written or a name or the value holds a line break. Creates the
// file, section and key as needed.
int setprofilestring(const QString& file, const QString& section, const QString& key, const QString& value);
// 1 when the key is gone afterwards, -1 when the file can't be written.
int removeprofilestring(const QString& file, const QString& section, const QString& key);
