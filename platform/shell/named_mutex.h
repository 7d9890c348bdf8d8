#pragma once
// Named mutexes between the copies of the program on one installation: a lock file of that name in
// the data folder, locked for as long as the handle that made it stays open. Every copy that uses the
// data folder meets it there, whatever the environment it was started in (a desktop login, su, cron).
// The system drops the lock when the process ends, however it ends, so a crashed copy never blocks the
// next one.
#include <QString>

inline constexpr qint32 error_success = 0;
inline constexpr qint32 error_access_denied = 5;
inline constexpr qint32 error_invalid_handle = 6;
inline constexpr qint32 error_invalid_name = 123;
inline constexpr qint32 error_already_exists = 183;

// A handle (> 0), or 0 when no mutex could be made. When another handle, in this process or another,
// already holds the name, the handle holds nothing and getlasterror() answers error_already_exists.
// The initial owner is always the caller; the flag is kept for the callers' argument list.
qint32 createmutex(quint32 lpsa, bool finitialowner, const QString& lpszmutexname);
// Non-zero when the handle was open.
qint32 closehandle(qint32 hobject);
// The error of this thread's last call of createmutex or closehandle.
qint32 getlasterror();

// The folder that holds the lock files.
QString mutex_folder();
// A line that the holder of the name leaves for the other copies (where it can be reached); false when
// the handle doesn't hold its name.
bool write_mutex_note(qint32 handle, const QString& note);
// The line that the holder of the name left, "" when there is none.
QString read_mutex_note(const QString& name);
