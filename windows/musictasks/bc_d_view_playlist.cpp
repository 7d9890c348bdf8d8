/*
 * Builds the song list of a music task by taking the object from playlist_lines and giving six of
 * its columns a header text and a place in the detail band. The row number is computed by
 * getrow(), while the other names must already exist in that object.
 */
#include "windows/musictasks/bc_d_view_playlist.h"

#include "mainwindow/player/bc_d_brow_playlist.h"

dw_object bc_d_view_playlist() {
    dw_object o = playlist_lines(QStringLiteral("bc_d_view_playlist"));
    const struct {
        const char* name;
        const char* header;
        int x, width;
    } shown[] = {{"compute_1", "行号", 0, 150},     {"musicname", "歌曲名称", 150, 750},
                 {"playtime", "定时", 900, 220},    {"playtimes", "次数", 1120, 140},
                 {"playvolume", "音量", 1260, 140}, {"musicpath", "歌曲路径", 1400, 1200}};
    for (const auto& s : shown) {
        const QString name = QString::fromLatin1(s.name);
        o.add_text(name + QStringLiteral("_t"), dw_band::header, {s.x, 4, s.width, 64},
                   QString::fromUtf8(s.header));
        // Same x and width as the header text, which keeps each title above its cells.
        const QRect at(s.x, 8, s.width, 64);
        if (name == QLatin1String("compute_1"))
            o.add_compute(name, dw_band::detail, at, QStringLiteral("getrow()"));
        else
            o.place(name, at);
    }
    return o;
}
