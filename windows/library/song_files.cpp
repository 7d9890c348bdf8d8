/*
 * Turns files from a dialog or a folder tree into song_file entries for the song lists. Paths
 * found by a scan, or chosen alone, go through bc_f_checkmusic, which may answer with a renamed
 * file. Callers then test entries with song_fits and pass the number left out to
 * report_skipped_songs.
 */
#include "windows/library/song_files.h"

#include <QFileInfo>

#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_message.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/nullable.h"
#include "platform/shell/folder_scan.h"
#include "windows/library/bc_d_library.h"
#include "windows/library/bc_f_checkmusic.h"

namespace {

const char* const song_filter = "MP3 Files (*.mp3),*.mp3,WMA Files (*.wma),*.wma,WAV Files (*.wav),*.wav";

}  // namespace

QString song_name_of(const QString& file_name) {
    // " Live .mp3" loses its last four characters, leaving " Live ", and is trimmed to "Live".
    return trim_blanks(file_name.left(file_name.size() - 4));
}

bool is_song_name(const QString& file_name) {
    const QString tail = file_name.trimmed().right(4).toLower();
    return tail == QLatin1String(".mp3") || tail == QLatin1String(".wma") || tail == QLatin1String(".wav");
}

bool song_fits(const song_file& song) {
    // Both limits are inclusive: a text exactly as long as its limit still fits.
    return text_length(song.name) <= music_name_limit && text_length(song.path) <= music_path_limit;
}

long scan_song_folder(const QString& folder, const std::function<void(const song_file&)>& found) {
    QString p = folder;
    // Either separator is accepted, and one is added only when absent, so that p + name below is a
    // full path.
    if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('/');
    win32_find_data entry;
    const qint32 handle = findfirstfile(p + QLatin1Char('*'), entry);
    if (handle == invalid_handle_value)
        return -1;
    do {
        const QString name = entry.cfilename;
        // Following "." or ".." would send the recursion round the same folders without end.
        if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (entry.dwfileattributes & file_attribute_directory) {
            // The result is ignored on purpose of the walk: a subfolder that can't be searched
            // gives no songs, and its siblings are still visited.
            scan_song_folder(p + name, found);
            continue;
        }
        if (!is_song_name(name) || !QFileInfo(p + name).isFile())
            continue;
        // The row's name comes from the name as listed, the path from the check, so the path may
        // carry another extension than the entry read here.
        found({song_name_of(name), bc_f_checkmusic(p + name)});
    } while (findnextfile(handle, entry) != 0);
    findclose(handle);
    return 1;
}

QList<song_file> choose_song_files(QWidget* parent, const QString& title, const QString& initdir) {
    QString folder;
    QStringList names;
    if (getfileopenname_multi(parent, title, folder, names, QString(), QString::fromLatin1(song_filter),
                              initdir) != 1 ||
        names.isEmpty())
        return {};
    QList<song_file> files;
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        // With one name the path is checked and may change; with two or more each path is just
        // folder, "/" and name.
        files.append({song_name_of(name), names.size() == 1 ? bc_f_checkmusic(path) : path});
    }
    return files;
}

bool scan_chosen_folder(QWidget* parent, pqx_o_dw& list, const std::function<void(const QString&)>& scan) {
    QString folder;
    if (getfolder(parent, QStringLiteral("歌曲目录"), folder) != 1 || folder.isEmpty())
        return false;
    pqx_w_message* wait = open_wait_box(QStringLiteral("正在搜索歌曲目录,请稍候..."));
    // Repainting stays off until the whole scan has returned, then comes back before the box
    // closes.
    list.setredraw(false);
    scan(folder);
    list.setredraw(true);
    wait->close();
    return true;
}

QString choose_song_file(QWidget* parent, const QString& title) {
    QString path, name;
    if (getfileopenname(parent, title, path, name, QString(), QString::fromLatin1(song_filter)) != 1)
        return QString();
    if (text_length(path) > music_path_limit) {
        messagebox(QStringLiteral("提示"), QStringLiteral("歌曲文件的路径太长,请选择其他文件!"),
                   mb_icon::exclamation, mb_buttons::ok);
        return QString();
    }
    return path;
}

void report_skipped_songs(int count) {
    if (count <= 0)
        return;
    messagebox(QStringLiteral("提示"), QStringLiteral("有%1首歌曲的名称或文件路径太长,没有添加!").arg(count),
               mb_icon::exclamation, mb_buttons::ok);
}

pqx_w_message* open_wait_box(const QString& text) {
    auto* box = new pqx_w_message;
    open_popup(box, text);
    return box;
}
