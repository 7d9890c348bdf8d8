/*
 * Lists a folder in one go and then hands the result out entry by entry. findfirstfile splits the
 * path, filters and sorts the names, and stores them in a handle table shared by the whole
 * process. findnextfile moves that listing's position on, and findclose drops it. Names are fixed
 * when the listing is made, but attributes, times and size are read when an entry is handed out.
 */
#include "platform/shell/folder_scan.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "platform/runtime/wildcard.h"
#include "platform/shell/handle_table.h"
#include "platform/shell/native_path.h"

namespace {

// next is the index in names of the entry to hand out next.
struct listing {
    QString folder;
    QStringList names;
    qsizetype next = 0;
};

handle_table<listing>& listings() {
    static handle_table<listing> t;
    return t;
}

// Device and inode together identify a file whatever path led to it; an inode number alone can
// recur on another file system.
bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the folder, reached through links or bind mounts, is one of the folders above it on its own
// path: listing it would repeat that folder's listing without end.
bool leads_back(const QString& folder) {
    // Cleaned of "." and ".." so that cutting at the last "/" gives the parent. Links stay
    // unresolved, since the loop must walk the path as it was reached.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    struct stat self {};
    if (::stat(QFile::encodeName(path).constData(), &self) != 0)
        return false;
    // "/a/b" is compared with "/a" and then "/"; the root itself has nothing above it and skips
    // the loop.
    for (QString up = path; up != QLatin1String("/");) {
        const qsizetype cut = up.lastIndexOf(QLatin1Char('/'));
        up = cut <= 0 ? QStringLiteral("/") : up.left(cut);
        struct stat above {};
        if (::stat(QFile::encodeName(up).constData(), &above) == 0 && same_file(self, above))
            return true;
    }
    return false;
}

filetime to_filetime(const QDateTime& t) {
    if (!t.isValid())
        return {};
    // 100-nanosecond steps since 1601-01-01 UTC.
    const qint64 ticks = (t.toMSecsSinceEpoch() + 11644473600000LL) * 10000LL;
    // Both halves are stored signed, so the low one can come out negative: 1970-01-01 gives high
    // 27111902 and low -717324288, which is 3577643008 read as unsigned.
    return {static_cast<qint32>(ticks & 0xFFFFFFFF), static_cast<qint32>(ticks >> 32)};
}

// isDir() follows links, so a linked folder gets both the folder and the link bit. A file ".x"
// without write permission gives 32 + 2 + 1 = 35.
quint32 attributes_of(const QFileInfo& info) {
    quint32 a = info.isDir() ? file_attribute_directory : file_attribute_archive;
    if (info.isSymLink())
        a |= file_attribute_reparse_point;
    if (info.fileName().startsWith(QLatin1Char('.')))
        a |= file_attribute_hidden;
    // A folder the user can't write to is still searched; only files are marked read-only.
    if (!info.isDir() && !info.isWritable())
        a |= file_attribute_readonly;
    return a;
}

void fill(win32_find_data& data, const QString& folder, const QString& name) {
    const QFileInfo info(folder + QLatin1Char('/') + name);
    data = win32_find_data{};
    data.dwfileattributes = attributes_of(info);
    // Not every file system records a creation time; the last metadata change stands in for it.
    data.ftcreationtime =
        to_filetime(info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime());
    data.ftlastaccesstime = to_filetime(info.lastRead());
    data.ftlastwritetime = to_filetime(info.lastModified());
    // Split into two 32-bit halves: 5368709120 bytes (5 GiB) give high 1 and low 1073741824.
    const quint64 size = info.isDir() ? 0 : static_cast<quint64>(std::max<qint64>(0, info.size()));
    data.nfilesizehigh = static_cast<quint32>(size >> 32);
    data.nfilesizelow = static_cast<quint32>(size & 0xFFFFFFFF);
    data.cfilename = name;
}

}  // namespace

qint32 findfirstfile(const QString& lpfilename, win32_find_data& lpfindfiledata) {
    const QString path = native_path(lpfilename);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    QString folder = cut < 0 ? QStringLiteral(".") : path.left(cut);
    if (cut == 0)
        folder = QStringLiteral("/");
    QString pattern = path.mid(cut + 1);
    if (pattern.isEmpty())
        return invalid_handle_value;
    // "*.*" has always meant every entry, names without a dot included.
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    if (!QFileInfo(folder).isDir() || leads_back(folder))
        return invalid_handle_value;

    // Unsorted, as the names are sorted below. System also brings in entries such as broken links.
    const QDir dir(folder, QString(), QDir::NoSort,
                   QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList names;
    for (const QString& name : dir.entryList())
        if (wildcard_match(name, pattern, u'*', u'?'))
            names.append(name);
    if (names.isEmpty())
        return invalid_handle_value;
    // Names equal but for case are ordered by exact comparison, so "A" comes before "a" and the
    // order is the same on each scan.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    fill(lpfindfiledata, folder, names.first());
    // Position 1, because entry 0 has just gone into lpfindfiledata.
    return listings().add(listing{folder, names, 1});
}

// Answers 0 for an unknown handle as well as at the end. Reaching the end doesn't close the
// listing; findclose must still be called.
qint32 findnextfile(qint32 hfindfile, win32_find_data& lpfindfiledata) {
    listing* it = listings().find(hfindfile);
    if (!it || it->next >= it->names.size())
        return 0;
    fill(lpfindfiledata, it->folder, it->names.at(it->next++));
    return 1;
}

qint32 findclose(qint32 hfindfile) {
    return listings().remove(hfindfile) ? 1 : 0;
}

quint32 getfileattributes(const QString& lpfilename) {
    const QFileInfo info(native_path(lpfilename));
    // exists() follows links and is false for a broken one; the second test still lets the link
    // itself report its attributes.
    if (!info.exists() && !info.isSymLink())
        return invalid_file_attributes;
    return attributes_of(info);
}
