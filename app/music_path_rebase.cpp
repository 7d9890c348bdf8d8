/*
 * Rewrites the song paths of two tables so that they point into gs_syspath, which must be set
 * before run() is called. After checking the flag row, run() has rebase_table() load a table's
 * paths, pass each through rebased() and update the rows that changed. The updates of both tables
 * and the flag share one commit, so a failure in either table leaves the flag as it was.
 */
#include "app/music_path_rebase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

#include "app/globals.h"
#include "app/installation.h"
#include "app/parm_rows.h"
#include "foundation/pqx_f_sqlresult.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"

namespace {

const char* const song_tables[] = {"bc_t_music", "bc_t_playlist"};

// The data folder's own folder of that name, as it is spelt there; "" when it is none of them.
QString own_folder(const QString& name) {
    for (const char* folder : installation::data_subfolders) {
        const QString own = QString::fromUtf8(folder);
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return own;
    }
    return QString();
}

bool is_absolute(const QString& path) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    return path.startsWith(QLatin1Char('/')) || drive.match(path).hasMatch();
}

struct stored_path {
    qint32 musicid;
    QString path;
};

// Collects the rows first, so no update runs while the cursor still walks the same table. Null
// paths are left out and stay null.
bool read_paths(const QString& table, std::vector<stored_path>& rows) {
    sql_cursor cursor(sqlca());
    if (!cursor.open(QStringLiteral("select musicid, musicpath from %1").arg(table)))
        return false;
    qint32 id = 0;
    nstring path;
    int fetched;
    while ((fetched = cursor.fetch({id, path})) == 0)
        if (path)
            rows.push_back({id, *path});
    // 100 marks the end of the rows; any other code means the read broke off, and a partial list
    // must not pass as complete.
    return fetched == 100;
}

bool rebase_table(const QString& table) {
    std::vector<stored_path> rows;
    if (!read_paths(table, rows))
        return false;
    for (const stored_path& row : rows) {
        const QString path = music_path_rebase::rebased(row.path, gs_syspath);
        if (path != row.path &&
            !sqlca().execute(QStringLiteral("update %1 set musicpath = ? where musicid = ?").arg(table),
                             {path, row.musicid}))
            return false;
    }
    return true;
}

}  // namespace

namespace music_path_rebase {

QString rebased(const QString& path, const QString& data_folder) {
    if (path.isEmpty() || (path.startsWith(QLatin1Char('/')) && QFileInfo::exists(path)))
        return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:\Old\Music\Song\a.mp3" gives five parts. The search starts at index 3, before the file
    // name, so "Song" wins over "Music" and the result is Song/a.mp3 under the data folder.
    const QStringList parts = p.split(QLatin1Char('/'));
    // The last of the data folder's own folders on the way, with a file name after it.
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        const QString own = own_folder(parts[i]);
        if (!own.isEmpty())
            return runtime_paths::join_path(data_folder, (QStringList{own} + parts.mid(i + 1)).join('/'));
    }
    if (!is_absolute(p))
        return runtime_paths::join_path(data_folder, p);
    // An absolute path through none of those folders keeps its place; only its separators change.
    return p;
}

bool run() {
    const nstring flag = parm_rows::read(parm_rows::path_rebase);
    if (flag && flag->trimmed() == QLatin1String("F"))
        return true;
    bool ok = true;
    for (const char* table : song_tables)
        if (!(ok = rebase_table(QString::fromLatin1(table))))
            break;
    ok = ok && parm_rows::write(parm_rows::path_rebase, QStringLiteral("F")) && sqlca().commit();
    if (!ok) {
        pqx_f_sqlresult();
        sqlca().rollback();
    }
    return ok;
}

}  // namespace music_path_rebase
