/*
 * Builds the three list definitions the music pages show, each returned by value as a complete
 * dw_object. A definition takes its SELECT, any arguments and sort, its columns in the order of
 * the SELECT list, and then its header texts and detail cells. Columns that go back to the
 * database are made by stored() and belong to an update table; the library list names no update
 * table and adds its columns directly. Each list starts with a computed cell for the row number,
 * so that number follows the position on screen and not a stored value.
 */
#include "pages/musicpages/bc_d_musicpages.h"

namespace {

// Marks the column as one that is saved. Only a key named musicid becomes an identity, whose value
// the database assigns: stored(o, "musicid", "long", true) gives identity true, while the taskid
// key of bc_d_brow_playtask gives false. The returned reference lets a caller adjust the column
// further.
dw_object::column& stored(dw_object& o, const char* name, const char* type, bool key = false) {
    return o.add_column({.name = QString::fromLatin1(name),
                         .type = QString::fromLatin1(type),
                         .key = key,
                         .update = true,
                         .identity = key && QByteArray(name) == "musicid"});
}

// Top and height are the same for all headers, so a caller gives only left edge and width. They
// have to equal those of the detail cell below, as with musicname at 150 and 1200 wide, or heading
// and data drift apart.
void header(dw_object& o, const char* name, int x, int width, const QString& text) {
    o.add_text(QString::fromLatin1(name), dw_band::header, {x, 4, width, 64}, text);
}

}  // namespace

dw_object bc_d_brow_hotlist() {
    dw_object o(QStringLiteral("bc_d_brow_hotlist"), dw_presentation::grid);
    // A row stays in this list only with taskid 0 and hotflag 1, so code that inserts a favourite
    // must set both. There is no ORDER BY and no sort, so the order of the rows is up to the
    // database.
    o.select = QStringLiteral(
        "SELECT musicid, taskid, musicname, musicorder, musicpath, playtime, playtimes, playvolume, hotflag "
        "FROM bc_t_playlist WHERE taskid = 0 AND hotflag = 1");
    o.update_table = QStringLiteral("bc_t_playlist");
    o.set(QStringLiteral("retrieve.insteps"), QStringLiteral("yes"));
    stored(o, "musicid", "long", true);
    stored(o, "taskid", "long");
    stored(o, "musicname", "char(100)");
    stored(o, "musicorder", "long");
    stored(o, "musicpath", "char(255)");
    stored(o, "playtime", "datetime");
    stored(o, "playtimes", "long");
    stored(o, "playvolume", "int");
    stored(o, "hotflag", "int");
    header(o, "t_1", 0, 150, QStringLiteral("行号"));
    header(o, "musicname_t", 150, 1200, QStringLiteral("歌曲名称"));
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, 150, 64}, QStringLiteral("getrow()"));
    o.place(QStringLiteral("musicname"), {150, 8, 1200, 64})
        .set(QStringLiteral("pointer"), QStringLiteral("HyperLink!"));
    return o;
}

dw_object bc_d_brow_playtask() {
    dw_object o(QStringLiteral("bc_d_brow_playtask"), dw_presentation::grid);
    // The test drops tasks that end before the range or begin after it. For 10 to 12 May,
    // adt_end_next is 13 May: a task beginning on 12 May at 08:00 is kept, one ending on 9 May is
    // not. A task with a null date is left out too, because NOT of an unknown comparison is never
    // true.
    o.select = QStringLiteral(
        "SELECT taskid, taskname, taskbegdate, taskenddate, taskbegtime, taskendtime, taskvolume, playmode, "
        "stopflag, week1flag, week2flag, week3flag, week4flag, week5flag, week6flag, week7flag, 0 AS playflag "
        "FROM bc_t_playtask WHERE taskid <> 0 AND NOT (taskenddate < :adt_beg OR taskbegdate >= :adt_end_next)");
    // The end of the range is bound as the day after it, so a begin date carrying a time still counts.
    o.arguments = {{QStringLiteral("adt_beg"), QStringLiteral("datetime")},
                   {QStringLiteral("adt_end_next"), QStringLiteral("datetime")}};
    o.update_table = QStringLiteral("bc_t_playtask");
    // taskid settles the order of tasks that start at the same time, so they don't change places
    // between retrievals.
    o.sort = QStringLiteral("taskbegtime A, taskid A");
    stored(o, "taskid", "long", true);
    stored(o, "taskname", "char(50)");
    for (const char* c : {"taskbegdate", "taskenddate", "taskbegtime", "taskendtime"})
        stored(o, c, "datetime");
    for (const char* c : {"taskvolume", "playmode"})
        stored(o, c, "int");
    // The reference is used up before the next column is added, so it need not stay valid while
    // the column list grows.
    dw_object::column& stop = stored(o, "stopflag", "int");
    stop.edit.style = dw_edit_style::checkbox;
    for (const char* c : {"week1flag", "week2flag", "week3flag", "week4flag", "week5flag", "week6flag", "week7flag"})
        stored(o, c, "int");
    // The SELECT supplies a constant 0 here, so each row arrives unmarked. The column is not made
    // by stored(), because it is state for the screen and not a value of bc_t_playtask.
    o.add_column({.name = QStringLiteral("playflag"), .type = QStringLiteral("number")});

    header(o, "t_1", 0, 150, QStringLiteral("行号"));
    header(o, "taskname_t", 150, 700, QStringLiteral("任务名称"));
    header(o, "t_2", 850, 360, QStringLiteral("时间区间"));
    header(o, "stopflag_t", 1210, 120, QStringLiteral("停"));
    // Row 3 shows "3" while its playflag is 0 and the diamond once it is 1. The colour is a
    // default of 0, a tab, and then an expression that is evaluated for the row and gives 255 for
    // the marked task.
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, 150, 64},
                  QStringLiteral("if(playflag = 1, '◆', string(getrow(), '0'))"))
        .set(QStringLiteral("color"), QStringLiteral("0\tif(playflag = 1, 255, 0)"));
    o.place(QStringLiteral("taskname"), {150, 8, 700, 64});
    // Only the time of day is shown, so a task from 08:00 to 09:30 reads "08:00-09:30" whatever
    // dates the two values carry.
    o.add_compute(QStringLiteral("compute_2"), dw_band::detail, {850, 8, 360, 64},
                  QStringLiteral("string(taskbegtime, 'hh:mm') + '-' + string(taskendtime, 'hh:mm')"));
    o.place(QStringLiteral("stopflag"), {1210, 8, 120, 64}).set(QStringLiteral("pointer"), QStringLiteral("HyperLink!"));
    return o;
}

dw_object bc_d_brow_music1() {
    dw_object o(QStringLiteral("bc_d_brow_music1"), dw_presentation::grid);
    // Both bounds are inclusive: one class is asked for by passing its id twice, several by a
    // wider range. A null bound matches no row, since a comparison with null is never true.
    o.select = QStringLiteral(
        "SELECT musicid, musicname, musicorder, musicpath, playvolume, classid FROM bc_t_music "
        "WHERE classid >= :al_beg AND classid <= :al_end");
    o.arguments = {{QStringLiteral("al_beg"), QStringLiteral("number")},
                   {QStringLiteral("al_end"), QStringLiteral("number")}};
    o.sort = QStringLiteral("musicorder A");
    // A library may hold a hundred thousand songs: they are read a range of keys at a time.
    o.set(QStringLiteral("retrieve.insteps"), QStringLiteral("yes"));
    // Added without stored(), so the column is not flagged for update and musicid is not declared
    // an identity here.
    o.add_column({.name = QStringLiteral("musicid"), .type = QStringLiteral("long"), .key = true});
    for (const auto& [name, type] : {std::pair{"musicname", "char(100)"},
                                     {"musicorder", "long"},
                                     {"musicpath", "char(255)"},
                                     {"playvolume", "long"},
                                     {"classid", "long"}})
        o.add_column({.name = QString::fromLatin1(name), .type = QString::fromLatin1(type)});
    header(o, "t_1", 0, 150, QStringLiteral("行号"));
    header(o, "musicname_t", 150, 1200, QStringLiteral("歌曲名称"));
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, 150, 64}, QStringLiteral("getrow()"));
    o.place(QStringLiteral("musicname"), {150, 8, 1200, 64});
    return o;
}
