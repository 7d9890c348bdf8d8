#include "windows/musictasks/bc_d_view_playlist.h"

dw_object bc_d_view_playlist() {
    dw_object o(QStringLiteral("bc_d_view_playlist"), dw_presentation::grid);
    o.select = QStringLiteral(
        "SELECT musicid, taskid, musicname, musicorder, musicpath, playtime, playtimes, playvolume, hotflag "
        "FROM bc_t_playlist WHERE taskid = :an_taskid AND hotflag = 0");
    o.arguments = {{QStringLiteral("an_taskid"), QStringLiteral("number")}};
    o.update_table = QStringLiteral("bc_t_playlist");
    o.sort = QStringLiteral("musicorder A");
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
    stored("hotflag", "int").initial = 0;

    const struct {
        const char* name;
        const char* header;
        int x, width;
    } shown[] = {{"compute_1", "行号", 0, 110},     {"musicname", "歌曲名称", 110, 790},
                 {"playtime", "定时", 900, 220},    {"playtimes", "次数", 1120, 140},
                 {"playvolume", "音量", 1260, 140}, {"musicpath", "歌曲路径", 1400, 1200}};
    for (const auto& s : shown) {
        const QString name = QString::fromLatin1(s.name);
        o.add_text(name + QStringLiteral("_t"), dw_band::header, {s.x, 4, s.width, 64},
                   QString::fromUtf8(s.header));
        const QRect at(s.x, 8, s.width, 64);
        if (name == QLatin1String("compute_1"))
            o.add_compute(name, dw_band::detail, at, QStringLiteral("getrow()"));
        else
            o.place(name, at);
    }
    return o;
}
