#pragma once
// The on/off switches kept in rows of bc_t_parm ("T" on, anything else off) on sqlca.
#include <QtGlobal>

namespace switch_rows {

inline constexpr qint32 music_tasks = 5;
inline constexpr qint32 broadcast_tasks = 6;
inline constexpr qint32 bell_tasks = 7;
inline constexpr qint32 tray_option = 8;

// True only when the row's value, trimmed, is "T"; a missing row, an empty value or a failed read is off.
bool read(qint32 parmid);
// Stores "T" or "F" and commits; when the update fails the database-error window shows, the transaction
// is rolled back and the answer is false.
bool store(qint32 parmid, bool on);

}  // namespace switch_rows
