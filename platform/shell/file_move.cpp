#include "platform/shell/file_move.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/shell/native_path.h"

namespace {

bool write_all(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// A file to another file system: a copy under the new name, made only if that name is free, then the old
// file removed. On any failure the copy goes again and the old file stays.
bool move_across(const char* from, const char* to) {
    struct stat st {};
    if (::lstat(from, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        if (!write_all(out, buffer, n)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (::fsync(out) != 0)
        ok = false;
    if (::close(out) != 0)
        ok = false;
    if (ok && ::unlink(from) == 0)
        return true;
    ::unlink(to);
    return false;
}

}  // namespace

bool movefile(const QString& lpold, const QString& lpnew) {
    if (lpold.isEmpty() || lpnew.isEmpty())
        return false;
    const QByteArray from = QFile::encodeName(native_path(lpold));
    const QByteArray to = QFile::encodeName(native_path(lpnew));
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    switch (errno) {
        case EXDEV:
            return move_across(from.constData(), to.constData());
        case EINVAL:
        case ENOSYS: {
            // A file system that can't refuse to replace by itself: a hard link can't replace either.
            if (::link(from.constData(), to.constData()) == 0) {
                if (::unlink(from.constData()) == 0)
                    return true;
                ::unlink(to.constData());
                return false;
            }
            if (errno == EEXIST)
                return false;
            struct stat st {};
            if (::lstat(to.constData(), &st) == 0)
                return false;
            return ::rename(from.constData(), to.constData()) == 0;
        }
        default:
            return false;
    }
}
