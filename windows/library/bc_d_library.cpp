/*
 * Builds the DataWindow definitions for songs and song classes as plain values, and creates and
 * fills the lists that show them. song_list and form make the parts that definitions share
 * (select, arguments, update table), and the public functions add columns and layout. library_list
 * puts a definition on a control connected to sqlca, and retrieve_class_songs loads the songs that
 * belong to the current class row. A definition holds no rows, so a list stays empty until
 * something retrieves it.
 */
#include "windows/library/bc_d_library.h"

#include <memory>

#include "foundation/bc_d_pickers.h"
#include "foundation/pqx_o_dw.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/datawindow/datastore.h"
#include "platform/sql/transaction.h"

namespace {

// Both the song lists and the song form select these columns and declare them in this same order;
// a column added here also needs its declaration in song_columns_of and in bc_d_view_music.
const char* const song_columns = "musicid, musicname, musicorder, musicpath, playvolume, classid";

// Adds a column that is written back on save and hands out a reference for further settings.
// Callers finish with that reference before adding the next column, so none depends on it staying
// valid across another add_column.
dw_object::column& stored(dw_object& o, const char* name, const char* type) {
    return o.add_column(
        {.name = QString::fromLatin1(name), .type = QString::fromLatin1(type), .update = true});
}

void song_columns_of(dw_object& o) {
    o.add_column({.name = QStringLiteral("musicid"),
                  .type = QStringLiteral("long"),
                  .key = true,
                  .update = true,
                  .identity = true});
    stored(o, "musicname", "char(100)");
    stored(o, "musicorder", "long");
    stored(o, "musicpath", "char(255)");
    stored(o, "playvolume", "long");
    stored(o, "classid", "long");
}

// The extra text lands straight after the last column name, so it must be empty or begin with a
// comma: ", 0 AS selectflag" gives "classid, 0 AS selectflag FROM bc_t_music". The range in the
// WHERE clause lets one select serve a single class as well as the whole library.
dw_object song_list(const char* name, const char* extra) {
    dw_object o(QString::fromLatin1(name), dw_presentation::grid);
    o.select = QStringLiteral("SELECT %1%2 FROM bc_t_music WHERE classid >= :al_beg AND classid <= :al_end")
                   .arg(QString::fromLatin1(song_columns), QString::fromLatin1(extra));
    o.arguments = {{QStringLiteral("al_beg")}, {QStringLiteral("al_end")}};
    o.update_table = QStringLiteral("bc_t_music");
    // Sorting is by musicorder alone, so when several classes are loaded together their songs mix:
    // the songs numbered 1 in two classes both come before those numbered 2.
    o.sort = QStringLiteral("musicorder A");
    // A library may hold a hundred thousand songs.
    o.set(QStringLiteral("retrieve.insteps"), QStringLiteral("yes"));
    song_columns_of(o);
    return o;
}

void header(dw_object& o, const char* name, int x, int width, const char* text) {
    o.add_text(QString::fromLatin1(name), dw_band::header, {x, 4, width, 64}, QString::fromUtf8(text));
}

dw_object::item& hand(dw_object::item& item) {
    return item.set(QStringLiteral("pointer"), QStringLiteral("HyperLink!"));
}

// Builds the one-record select and its argument from the same key name, so the two match: key
// classid gives "WHERE classid = :al_classid" and the argument al_classid. The caller still has to
// add the columns, in the order of the columns text.
dw_object form(const char* name, const char* table, const char* columns, const char* key) {
    dw_object o(QString::fromLatin1(name), dw_presentation::freeform);
    o.select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%4")
                   .arg(QString::fromLatin1(columns), QString::fromLatin1(table), QString::fromLatin1(key),
                        QStringLiteral("al_") + QString::fromLatin1(key));
    o.arguments = {{QStringLiteral("al_") + QString::fromLatin1(key)}};
    o.update_table = QString::fromLatin1(table);
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("300"));
    return o;
}

}  // namespace

dw_object bc_d_select_musicclass() {
    dw_object o(QStringLiteral("bc_d_select_musicclass"), dw_presentation::grid);
    o.select = QStringLiteral("SELECT classid, classname, classorder FROM bc_t_musicclass");
    o.update_table = QStringLiteral("bc_t_musicclass");
    o.sort = QStringLiteral("classorder A");
    o.add_column(
        {.name = QStringLiteral("classid"), .type = QStringLiteral("long"), .key = true, .update = true});
    stored(o, "classname", "char(50)").tab = 10;
    stored(o, "classorder", "long");
    header(o, "classname_t", 0, 560, "歌曲分类");
    hand(o.place(QStringLiteral("classname"), {0, 8, 560, 64}));
    return o;
}

// Header and detail must use the same x and width to line up. Each column begins where the one
// before it ends: 160 + 900 = 1060 for playvolume, 1060 + 160 = 1220 for musicpath. Widening one
// means moving those to its right in both bands.
dw_object bc_d_brow_music() {
    dw_object o = song_list("bc_d_brow_music", "");
    header(o, "compute_1_t", 0, 160, "行号");
    header(o, "musicname_t", 160, 900, "歌曲名称");
    header(o, "playvolume_t", 1060, 160, "音量");
    header(o, "musicpath_t", 1220, 1500, "文件路径");
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, 160, 64}, QStringLiteral("getrow()"));
    hand(o.place(QStringLiteral("musicname"), {160, 8, 900, 64}));
    o.place(QStringLiteral("playvolume"), {1060, 8, 160, 64});
    o.place(QStringLiteral("musicpath"), {1220, 8, 1500, 64});
    return o;
}

dw_object bc_d_select_music() {
    dw_object o = song_list("bc_d_select_music", ", 0 AS selectflag");
    // The tick is a constant of the select, not a column of bc_t_music, so it goes without the
    // update mark that stored() would give it. It is declared after the six song columns because
    // the select lists it last.
    dw_object::column tick{.name = QStringLiteral("selectflag"), .type = QStringLiteral("number")};
    tick.edit.style = dw_edit_style::checkbox;
    o.add_column(tick);
    header(o, "selectflag_t", 0, 130, "选择");
    header(o, "compute_1_t", 130, 150, "行号");
    header(o, "musicname_t", 280, 800, "歌曲名称");
    header(o, "playvolume_t", 1080, 150, "音量");
    header(o, "musicpath_t", 1230, 1300, "文件路径");
    hand(o.place(QStringLiteral("selectflag"), {30, 8, 70, 64}));
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {130, 8, 150, 64},
                  QStringLiteral("getrow()"));
    o.place(QStringLiteral("musicname"), {280, 8, 800, 64});
    o.place(QStringLiteral("playvolume"), {1080, 8, 150, 64});
    o.place(QStringLiteral("musicpath"), {1230, 8, 1300, 64});
    return o;
}

dw_object bc_d_view_musicclass() {
    dw_object o =
        form("bc_d_view_musicclass", "bc_t_musicclass", "classid, classname, classorder", "classid");
    o.add_column(
        {.name = QStringLiteral("classid"), .type = QStringLiteral("long"), .key = true, .update = true});
    dw_object::column& name = stored(o, "classname", "char(50)");
    name.tag = QStringLiteral("T");
    name.tab = 10;
    name.edit.limit = 50;
    dw_object::column& order = stored(o, "classorder", "long");
    order.tag = QStringLiteral("T");
    order.tab = 20;
    order.format = QStringLiteral("[general]");
    o.add_text(QStringLiteral("classname_t"), dw_band::detail, {40, 110, 300, 64},
               QStringLiteral("分类名称:"));
    o.place(QStringLiteral("classname"), {340, 100, 800, 80}).set(QStringLiteral("border"), 5);
    o.add_text(QStringLiteral("classorder_t"), dw_band::detail, {1200, 110, 300, 64},
               QStringLiteral("排列顺序:"));
    o.place(QStringLiteral("classorder"), {1500, 100, 300, 80}).set(QStringLiteral("border"), 5);
    return o;
}

dw_object bc_d_view_music() {
    dw_object o = form("bc_d_view_music", "bc_t_music", song_columns, "musicid");
    o.add_column(
        {.name = QStringLiteral("musicid"), .type = QStringLiteral("long"), .key = true, .update = true});
    dw_object::column& name = stored(o, "musicname", "char(100)");
    name.tag = QStringLiteral("T");
    name.tab = 10;
    name.edit.limit = music_name_limit;
    stored(o, "musicorder", "long");
    dw_object::column& path = stored(o, "musicpath", "char(255)");
    path.edit.display_only = true;
    dw_object::column& volume = stored(o, "playvolume", "long");
    volume.tag = QStringLiteral("T");
    volume.tab = 30;
    volume.edit.style = dw_edit_style::editmask;
    volume.edit.mask = QStringLiteral("###");
    volume.edit.spin = QStringLiteral("0~100");
    dw_object::column& cls = stored(o, "classid", "long");
    // Tab steps follow the screen from left to right, name 10, class 20, volume 30, although
    // classid is declared after playvolume.
    cls.tab = 20;
    cls.edit.style = dw_edit_style::dddw;
    cls.edit.dddw = std::make_shared<const dw_object>(bc_d_dddw_musicclass());
    cls.edit.data_column = QStringLiteral("classid");
    cls.edit.display_column = QStringLiteral("classname");
    const auto label = [&](const char* n, int x, int y, const char* text) {
        o.add_text(QString::fromLatin1(n), dw_band::detail, {x, y, 280, 64}, QString::fromUtf8(text));
    };
    label("musicname_t", 30, 70, "歌曲名称:");
    o.place(QStringLiteral("musicname"), {300, 60, 700, 80}).set(QStringLiteral("border"), 5);
    label("classid_t", 1030, 70, "歌曲分类:");
    o.place(QStringLiteral("classid"), {1300, 60, 420, 80}).set(QStringLiteral("border"), 5);
    label("playvolume_t", 1750, 70, "歌曲音量:");
    o.place(QStringLiteral("playvolume"), {2020, 60, 200, 80}).set(QStringLiteral("border"), 5);
    label("musicpath_t", 30, 190, "歌曲路径:");
    o.place(QStringLiteral("musicpath"), {300, 180, 1920, 80}).set(QStringLiteral("border"), 5);
    return o;
}

void retrieve_class_songs(const datastore& classes, datastore& songs) {
    const long row = classes.getrow();
    if (row < 1) {
        songs.reset();
        return;
    }
    // A null classid counts as 0 and therefore loads the full range too.
    const qint64 id = qint64(classes.getitemnumber(row, QStringLiteral("classid")).value_or(0));
    // Class 0 stands for the whole library, so the range is opened to 0 to 999999999; class 5 asks
    // for 5 to 5.
    if (id == 0)
        songs.retrieve({0, 999999999});
    else
        songs.retrieve({id, id});
}

pqx_o_dw* library_list(QWidget* parent, const dw_object& object, int x, int y, int width, int height) {
    auto* dw = new pqx_o_dw(parent);
    dw->set_dataobject(object);
    // Set after the data object: in PowerBuilder's DataWindow, assigning a new object drops the
    // transaction, so the reverse order would leave the control unconnected there.
    dw->settransobject(sqlca());
    dw->ib_fullrowselect = true;
    page_controls::place(dw, x, y, width, height);
    return dw;
}
