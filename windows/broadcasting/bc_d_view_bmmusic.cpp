/*
 * Lays out the form for one background-music entry: its name, its volume and the path of its file,
 * over a row of bc_t_bm found by bmid.
 */
#include "windows/broadcasting/bc_d_view_bmmusic.h"

#include "windows/broadcasting/record_form.h"

using namespace record_form;

dw_object bc_d_view_bmmusic() {
    dw_object o = make(
        "bc_d_view_bmmusic",
        QStringLiteral("SELECT bmid, bmname, bmpath, bmvolume, sysflag FROM bc_t_bm WHERE bmid = :an_bmid"),
        "an_bmid", "bc_t_bm", "bmid", 240);
    column(o, "bmname", "char(50)", 10, QString(), text(50)).tag = QStringLiteral("T");
    // Set only by choosing a file: the keyboard never reaches it.
    column(o, "bmpath", "char(255)", 0, QString(), text(255));
    // A new entry starts at 30, within the allowed 0 to 100.
    column(o, "bmvolume", "long", 20, 30, mask("###", "0~100"));
    // Fetched with the row but given no place on the form.
    column(o, "sysflag", "int", 0, 0);

    labelled(o, "bmname", QStringLiteral("音乐名称:"), {40, 28, 300, 64}, {350, 20, 1000, 76});
    labelled(o, "bmvolume", QStringLiteral("音乐音量:"), {1420, 28, 300, 64}, {1730, 20, 240, 76});
    labelled(o, "bmpath", QStringLiteral("音乐路径:"), {40, 140, 300, 64}, {350, 132, 1620, 76});
    return o;
}
