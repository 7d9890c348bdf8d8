/*
 * Copies a file by writing a hidden temporary file beside the target and renaming it into place.
 * Checks of both paths come first and decide between failed, same_file and exists; then copy_into
 * fills the temporary file and syncs it. Up to the rename, an early return leaves the target alone
 * and lets QTemporaryFile delete its file.
 */
#include "platform/shell/safe_copy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>

#include "platform/shell/native_path.h"

namespace {

// The same file also through another name (a link or a second path to it).
bool same_file(const QByteArray& a, const QByteArray& b) {
    struct stat sa {};
    struct stat sb {};
    // A target that doesn't exist yet fails stat and so counts as a different file.
    if (::stat(a.constData(), &sa) != 0 || ::stat(b.constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool copy_into(QFile& in, QFile& out) {
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        // fsync before the rename, or a crash could leave the new name on data that never reached
        // the disk.
        if (n == 0)
            return out.flush() && ::fsync(out.handle()) == 0;
        if (out.write(buffer, n) != n)
            return false;
    }
}

}  // namespace

copy_result safe_copy(const QString& source, const QString& target, bool replace) {
    if (source.isEmpty() || target.isEmpty())
        return copy_result::failed;
    const QString from_path = native_path(source);
    const QString to_path = native_path(target);
    const QByteArray from = QFile::encodeName(from_path);
    const QByteArray to = QFile::encodeName(to_path);
    if (!QFileInfo(from_path).isFile())
        return copy_result::failed;
    if (same_file(from, to))
        return copy_result::same_file;
    const QFileInfo existing(to_path);
    // exists() follows links, so a dangling link shows up only in isSymLink(); it's no regular
    // file and fails.
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isFile())
            return copy_result::failed;
        if (!replace)
            return copy_result::exists;
    }

    QFile in(from_path);
    if (!in.open(QIODevice::ReadOnly))
        return copy_result::failed;
    // The copy is whole before it takes the target's name, so no reader ever sees half a file.
    QTemporaryFile out(QFileInfo(to_path).absolutePath() + QStringLiteral("/.copy-XXXXXX"));
    if (!out.open() || !copy_into(in, out))
        return copy_result::failed;
    ::fchmod(out.handle(), 0644);
    const QByteArray temporary = QFile::encodeName(out.fileName());
    // RENAME_NOREPLACE makes the kernel refuse an existing target, closing the gap since the check
    // above.
    const int rc =
        replace ? ::rename(temporary.constData(), to.constData())
                : ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0)
        // Another writer put a file there meanwhile: it stays.
        return errno == EEXIST ? copy_result::exists : copy_result::failed;
    out.setAutoRemove(false);
    return copy_result::copied;
}
