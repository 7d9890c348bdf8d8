#include "windows/broadcasting/bc_d_view_bmmusic.h"

dw_object bc_d_view_bmmusic() {
    dw_object o(QStringLiteral("bc_d_view_bmmusic"), dw_presentation::freeform);
    o.select =
        QStringLiteral("SELECT bmid, bmname, bmpath, bmvolume, sysflag FROM bc_t_bm WHERE bmid = :an_bmid");
    o.arguments = {{QStringLiteral("an_bmid"), QStringLiteral("number")}};
    o.update_table = QStringLiteral("bc_t_bm");
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("240"));
    o.add_column(
        {.name = QStringLiteral("bmid"), .type = QStringLiteral("long"), .key = true, .update = true});
    dw_object::column name{.name = QStringLiteral("bmname"),
                           .type = QStringLiteral("char(50)"),
                           .update = true,
                           .tag = QStringLiteral("T"),
                           .tab = 10};
    name.edit.limit = 50;
    o.add_column(name);
    // Set only by choosing a file: the keyboard never reaches it.
    dw_object::column path{
        .name = QStringLiteral("bmpath"), .type = QStringLiteral("char(255)"), .update = true};
    path.edit.limit = 255;
    o.add_column(path);
    dw_object::column volume{.name = QStringLiteral("bmvolume"),
                             .type = QStringLiteral("long"),
                             .update = true,
                             .initial = 30,
                             .tab = 20};
    volume.edit.style = dw_edit_style::editmask;
    volume.edit.mask = QStringLiteral("###");
    volume.edit.spin = QStringLiteral("0~100");
    o.add_column(volume);
    o.add_column(
        {.name = QStringLiteral("sysflag"), .type = QStringLiteral("int"), .update = true, .initial = 0});

    o.add_text(QStringLiteral("bmname_t"), dw_band::detail, {40, 28, 300, 64}, QStringLiteral("音乐名称:"));
    o.place(QStringLiteral("bmname"), {350, 20, 1000, 76});
    o.add_text(QStringLiteral("bmvolume_t"), dw_band::detail, {1420, 28, 300, 64},
               QStringLiteral("音乐音量:"));
    o.place(QStringLiteral("bmvolume"), {1730, 20, 240, 76});
    o.add_text(QStringLiteral("bmpath_t"), dw_band::detail, {40, 140, 300, 64}, QStringLiteral("音乐路径:"));
    o.place(QStringLiteral("bmpath"), {350, 132, 1620, 76});
    return o;
}
