/*
 * Builds the description of a playlist's song lines in two layers. The base sets the select by
 * task, the sort and the columns saved to the table; the browser adds two columns for the player's
 * own use and the grid layout. The player engine installs the result in its list, retrieves it
 * with a task id and sets playflag on the row of the playing song.
 */
#include "mainwindow/player/bc_d_brow_playlist.h"

// `extra` is put straight after hotflag in the SELECT, so a value that is not empty must begin
// with a comma.
dw_object playlist_lines(const QString& name, const QString& extra) {
    dw_object o(name, dw_presentation::grid);
    o.select =
        QStringLiteral(
            "SELECT musicid, taskid, musicname, musicorder, musicpath, playtime, playtimes, playvolume, "
            "hotflag%1 FROM bc_t_playlist WHERE taskid = :an_taskid AND hotflag = 0")
            .arg(extra);
    o.arguments = {{QStringLiteral("an_taskid"), QStringLiteral("number")}};
    o.update_table = QStringLiteral("bc_t_playlist");
    o.sort = QStringLiteral("musicorder A");
    // A playlist may hold a hundred thousand songs: they are read a range of keys at a time.
    o.set(QStringLiteral("retrieve.insteps"), QStringLiteral("yes"));
    // Returns the new column so that a caller can refine it at once, as playtime does with its
    // format.
    const auto stored = [&](const char* name, const char* type) -> dw_object::column& {
        return o.add_column(
            {.name = QString::fromLatin1(name), .type = QString::fromLatin1(type), .update = true});
    };
    o.add_column({.name = QStringLiteral("musicid"),
                  .type = QStringLiteral("long"),
                  .key = true,
                  .update = true,
                  .identity = true});
    stored("taskid", "long");
    stored("musicname", "char(100)");
    stored("musicorder", "long");
    stored("musicpath", "char(255)");
    stored("playtime", "datetime").format = QStringLiteral("hh:mm");
    stored("playtimes", "long");
    stored("playvolume", "int");
    stored("hotflag", "int");
    return o;
}

dw_object bc_d_brow_playlist() {
    dw_object o = playlist_lines(QStringLiteral("bc_d_brow_playlist"),
                                 QStringLiteral(", 0 AS playflag, '' AS lastplay"));
    // Both columns start as constants from the SELECT and, unlike the stored ones, are declared
    // without the update flag: the mark belongs to the screen, not to the table.
    o.add_column({.name = QStringLiteral("playflag"), .type = QStringLiteral("number")});
    o.add_column({.name = QStringLiteral("lastplay"), .type = QStringLiteral("char(12)")});

    // Each x is the previous x plus its width (128 + 760 = 888), and the detail band repeats the
    // same numbers. A changed width moves everything to its right in both bands.
    o.add_text(QStringLiteral("compute_1_t"), dw_band::header, {0, 4, 128, 64}, QStringLiteral("No"));
    o.add_text(QStringLiteral("musicname_t"), dw_band::header, {128, 4, 760, 64}, QStringLiteral("歌曲名称"));
    o.add_text(QStringLiteral("playtimes_t"), dw_band::header, {888, 4, 150, 64}, QStringLiteral("次数"));
    o.add_text(QStringLiteral("playvolume_t"), dw_band::header, {1038, 4, 150, 64}, QStringLiteral("音量"));
    o.add_text(QStringLiteral("playtime_t"), dw_band::header, {1188, 4, 200, 64}, QStringLiteral("定时"));
    // The playing song's row shows a red diamond in place of its number and its name in red.
    const QString red = QStringLiteral("0\tif(playflag = 1, 255, 0)");
    // The number is the row's present place in the list, not its musicorder. In the colour, the
    // part before the tab is the fixed value and the part after it is worked out for each row.
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, 128, 64},
                  QStringLiteral("if(playflag = 1, '◆', string(getrow(), '0'))"))
        .set(QStringLiteral("color"), red);
    o.place(QStringLiteral("musicname"), {128, 8, 760, 64}).set(QStringLiteral("color"), red);
    o.place(QStringLiteral("playtimes"), {888, 8, 150, 64});
    o.place(QStringLiteral("playvolume"), {1038, 8, 150, 64});
    o.place(QStringLiteral("playtime"), {1188, 8, 200, 64});
    return o;
}
