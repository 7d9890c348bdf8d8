#include "platform/shell/safe_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

// The same file also through another name (a link or a second path to it).
bool same_file(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

copy_result safe_copy(const QString& source, const QString& target, bool replace) {
    const QFileInfo from(source);
    if (source.isEmpty() || target.isEmpty() || !from.isFile())
        return copy_result::failed;
    if (same_file(source, target))
        return copy_result::same_file;
    const QFileInfo to(target);
    if (to.exists() && (!replace || !to.isFile()))
        return to.isFile() ? copy_result::exists : copy_result::failed;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return copy_result::failed;
    // QSaveFile writes a temporary file beside the target and renames it over the target on commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return copy_result::failed;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return copy_result::failed;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return copy_result::failed;
        }
    }
    if (!replace && QFileInfo::exists(target)) {
        // Another writer put a file there meanwhile: it stays.
        out.cancelWriting();
        return copy_result::exists;
    }
    if (!out.commit())
        return copy_result::failed;
    return copy_result::copied;
}
