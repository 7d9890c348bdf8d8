/*
 * Builds named mutexes from flock() on files in the data folder. createmutex opens the file, tries
 * the lock without waiting and stores the descriptor with the outcome under a handle; closehandle
 * closes the descriptor, which releases the lock. The file itself stays, and its content carries
 * the holder's note, which can be read without the lock.
 */
#include "platform/shell/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/runtime/runtime_paths.h"
#include "platform/shell/handle_table.h"

namespace {

// held is settled at creation: a handle that came second doesn't take over when the holder closes.
struct lock_file {
    int fd = -1;
    bool held = false;
};

// The lock file of each handle.
handle_table<lock_file>& files() {
    static handle_table<lock_file> t;
    return t;
}

thread_local qint32 last_error = error_success;

QByteArray lock_path(const QString& name) {
    return QFile::encodeName(mutex_folder() + QLatin1Char('/') + name + QStringLiteral(".lock"));
}

}  // namespace

QString mutex_folder() {
    return runtime_paths::data_folder();
}

qint32 createmutex(quint32 /*lpsa*/, bool /*finitialowner*/, const QString& lpszmutexname) {
    // The name becomes a file name, so a separator would point outside the folder: "a/b" is
    // refused.
    if (lpszmutexname.isEmpty() || lpszmutexname.contains(QLatin1Char('/')) ||
        lpszmutexname.contains(QLatin1Char('\\'))) {
        last_error = error_invalid_name;
        return 0;
    }
    // Close-on-exec: a program started from here must not inherit the lock and keep it past our end.
    const int fd =
        ::open(lock_path(lpszmutexname).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        last_error = error_access_denied;
        return 0;
    }
    last_error = error_success;
    lock_file file{fd, true};
    // Each open() makes its own lock owner, so a second handle in this same process is turned away
    // too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            last_error = error_access_denied;
            return 0;
        }
        // The descriptor stays open and a handle is still returned, so the caller must close it as
        // well.
        last_error = error_already_exists;
        file.held = false;
    }
    return files().add(file);
}

qint32 closehandle(qint32 hobject) {
    const lock_file* file = files().find(hobject);
    if (!file) {
        last_error = error_invalid_handle;
        return 0;
    }
    ::close(file->fd);
    // Comes after close(), since file points into the table and removal ends that entry.
    files().remove(hobject);
    last_error = error_success;
    return 1;
}

bool write_mutex_note(qint32 handle, const QString& note) {
    const lock_file* file = files().find(handle);
    if (!file || !file->held)
        return false;
    // The newline marks the note as complete. Readers stop at the first one, so a note should be a
    // single line.
    const QByteArray line = note.toUtf8() + '\n';
    return ::ftruncate(file->fd, 0) == 0 &&
           ::pwrite(file->fd, line.constData(), size_t(line.size()), 0) == line.size();
}

QString read_mutex_note(const QString& name) {
    const int fd = ::open(lock_path(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return QString();
    // Note and newline must fit in 4096 bytes; without a newline in the buffer the answer is
    // empty.
    char buffer[4096];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    if (n <= 0)
        return QString();
    const QByteArray text(buffer, int(n));
    const int end = text.indexOf('\n');
    // A line cut short is being written: it counts as none yet.
    return end < 0 ? QString() : QString::fromUtf8(text.left(end));
}

qint32 getlasterror() {
    return last_error;
}
