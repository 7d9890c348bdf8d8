#include "platform/shell/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/shell/handle_table.h"
#include "platform/shell/instance_folder.h"

namespace {

// The lock file of each handle.
handle_table<int>& files() {
    static handle_table<int> t;
    return t;
}

thread_local qint32 last_error = error_success;

}  // namespace

qint32 createmutex(quint32 /*lpsa*/, bool /*finitialowner*/, const QString& lpszmutexname) {
    if (lpszmutexname.isEmpty() || lpszmutexname.contains(QLatin1Char('/')) ||
        lpszmutexname.contains(QLatin1Char('\\'))) {
        last_error = error_invalid_name;
        return 0;
    }
    const QString folder = instance_folder();
    if (folder.isEmpty()) {
        last_error = error_access_denied;
        return 0;
    }
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + lpszmutexname);
    // Close-on-exec: a program started from here must not inherit the lock and keep it past our end.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        last_error = error_access_denied;
        return 0;
    }
    last_error = error_success;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            last_error = error_access_denied;
            return 0;
        }
        last_error = error_already_exists;
    }
    return files().add(fd);
}

qint32 closehandle(qint32 hobject) {
    const int* fd = files().find(hobject);
    if (!fd) {
        last_error = error_invalid_handle;
        return 0;
    }
    ::close(*fd);
    files().remove(hobject);
    last_error = error_success;
    return 1;
}

qint32 getlasterror() {
    return last_error;
}
