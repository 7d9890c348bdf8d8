/*
 * Builds the descriptions of the grids and text views: the select and its arguments, the columns,
 * and the layout. The grids share one pattern: stored() adds the database columns in the order of
 * the select list, header() puts a caption over each visible item, and place() or a computed field
 * puts the item itself in the detail band. The views hold a single display-only text fetched by
 * key. Each builder returns a fresh object, so a caller may alter its own copy.
 */
#include "pages/broadcastpages/bc_d_broadcastpages.h"

namespace {

// Marks the column as written back on update, with key naming the one that identifies the row. The
// reference returned lets the caller add a format or an edit style to the column just made.
dw_object::column& stored(dw_object& o, const char* name, const char* type, bool key = false) {
    return o.add_column(
        {.name = QString::fromLatin1(name), .type = QString::fromLatin1(type), .key = key, .update = true});
}

// A header text over a detail item of the same width.
void header(dw_object& o, const char* name, int x, int width, const QString& text) {
    // Nothing ties a caption to its item: x and width are given again where the item is placed,
    // and both must be changed together.
    o.add_text(QString::fromLatin1(name), dw_band::header, {x, 4, width, 64}, text);
}

// The search column: the topic followed by the text, worked out as each row is read (the databases
// spell string concatenation differently).
void content_of(dw_object& o, const char* topic, const char* text) {
    // The width is the sum of the two parts, 50 + 32766 = 32816. The isnull() tests are needed
    // because a null operand makes the whole concatenation null: topic "A" with a null text gives
    // "A". The column is not marked for update, as no table column stands behind it.
    o.add_column({.name = QStringLiteral("content"),
                  .type = QStringLiteral("char(32816)"),
                  .derived = QStringLiteral("if(isnull(%1), '', %1) + if(isnull(%2), '', %2)")
                                 .arg(QString::fromLatin1(topic), QString::fromLatin1(text))});
}

// getrow() is the row's current position, so the numbers run from 1 again after a sort, whatever
// the keys are.
void row_number(dw_object& o, int width) {
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, width, 64}, QStringLiteral("getrow()"))
        .set(QStringLiteral("alignment"), QStringLiteral("2"));
}

}  // namespace

dw_object bc_d_brow_bctask() {
    dw_object o(QStringLiteral("bc_d_brow_bctask"), dw_presentation::grid);
    // A task is left out only if it ends before the range or begins after it. For the 10th to the
    // 12th, adt_end_next is the 13th: a task from the 12th to the 20th is listed, one beginning on
    // the 13th or ending on the 9th is not. A task with a null date is not listed either, since
    // the condition then never becomes true.
    o.select = QStringLiteral(
        "SELECT taskid, tasktopic, taskcontent, begdate, begtime, enddate, endtime, interval, weekflag1, "
        "weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, weekflag7, dingflag, vsid, bmid, bcflag, "
        "timeout, tasklevel, stopflag FROM bc_t_bctask "
        "WHERE NOT (enddate < :adt_beg OR begdate >= :adt_end_next)");
    // The end of the range is bound as the day after it, so a begin date carrying a time still counts.
    o.arguments = {{QStringLiteral("adt_beg"), QStringLiteral("datetime")},
                   {QStringLiteral("adt_end_next"), QStringLiteral("datetime")}};
    o.update_table = QStringLiteral("bc_t_bctask");
    // The select has no ORDER BY; the order comes from this sort. taskid settles the order of
    // tasks that begin at the same time.
    o.sort = QStringLiteral("begtime A, taskid A");
    // Tasks may be many: they are read a range of keys at a time, with the clock going on between.
    o.set(QStringLiteral("retrieve.insteps"), QStringLiteral("yes"));
    stored(o, "taskid", "long", true);
    stored(o, "tasktopic", "char(50)");
    stored(o, "taskcontent", "char(32766)");
    stored(o, "begdate", "datetime").format = QStringLiteral("yyyy.mm.dd");
    stored(o, "begtime", "datetime").format = QStringLiteral("hh:mm");
    stored(o, "enddate", "datetime").format = QStringLiteral("yyyy.mm.dd");
    stored(o, "endtime", "datetime").format = QStringLiteral("hh:mm");
    stored(o, "interval", "long");
    // The weekday flags and the other whole-number settings are treated alike. They have no item
    // on the grid, but are read with each row and stay available to code that asks for them by
    // name.
    for (const char* day : {"weekflag1", "weekflag2", "weekflag3", "weekflag4", "weekflag5", "weekflag6",
                            "weekflag7", "dingflag", "vsid", "bmid", "bcflag", "timeout", "tasklevel"})
        stored(o, day, "long");
    dw_object::column& stop = stored(o, "stopflag", "long");
    stop.edit.style = dw_edit_style::checkbox;
    content_of(o, "tasktopic", "taskcontent");

    // The captions stand edge to edge, each x being the previous x plus its width: 0 + 160 = 160,
    // 160 + 480 = 640, 640 + 600 = 1240, up to 1730 + 100 = 1830. Widening one moves everything to
    // its right, here and in the detail items below.
    header(o, "compute_1_t", 0, 160, QStringLiteral("序号"));
    header(o, "tasktopic_t", 160, 480, QStringLiteral("任务名称"));
    header(o, "compute_2_t", 640, 600, QStringLiteral("日期区间"));
    header(o, "compute_3_t", 1240, 330, QStringLiteral("时间区间"));
    header(o, "interval_t", 1570, 160, QStringLiteral("间隔"));
    header(o, "stopflag_t", 1730, 100, QStringLiteral("停"));
    row_number(o, 160);
    o.place(QStringLiteral("tasktopic"), {160, 8, 480, 64});
    o.add_compute(QStringLiteral("compute_2"), dw_band::detail, {640, 8, 600, 64},
                  QStringLiteral("string(begdate, 'yyyy.mm.dd') + '-' + string(enddate, 'yyyy.mm.dd')"));
    // Both times share one field: 08:00 and 08:30 show as "08:00-08:30". If either is null the
    // whole text is null and the field stays blank.
    o.add_compute(QStringLiteral("compute_3"), dw_band::detail, {1240, 8, 330, 64},
                  QStringLiteral("string(begtime, 'hh:mm') + '-' + string(endtime, 'hh:mm')"));
    o.place(QStringLiteral("interval"), {1570, 8, 160, 64}).set(QStringLiteral("color"), QStringLiteral("16711680"));
    o.place(QStringLiteral("stopflag"), {1730, 8, 100, 64});
    return o;
}

dw_object bc_d_view_bctask_taskcontent() {
    dw_object o(QStringLiteral("bc_d_view_bctask_taskcontent"), dw_presentation::freeform);
    o.select = QStringLiteral("SELECT taskcontent FROM bc_t_bctask WHERE taskid = :al_taskid");
    o.arguments = {{QStringLiteral("al_taskid"), QStringLiteral("number")}};
    // The tab value lets the field take the focus, so a long text can be scrolled and selected,
    // while display_only keeps it from being changed.
    dw_object::column& c = o.add_column({.name = QStringLiteral("taskcontent"),
                                         .type = QStringLiteral("char(32766)"),
                                         .tab = 10});
    c.edit.multiline = true;
    c.edit.display_only = true;
    // The caption shares the detail band with the text: it ends at 8 + 56 = 64, and the text
    // starts below it at 68.
    o.add_text(QStringLiteral("taskcontent_t"), dw_band::detail, {8, 8, 300, 56}, QStringLiteral("播音内容："));
    o.place(QStringLiteral("taskcontent"), {8, 68, 2100, 300})
        .set(QStringLiteral("border"), QStringLiteral("5"));
    return o;
}

dw_object bc_d_brow_draft() {
    dw_object o(QStringLiteral("bc_d_brow_draft"), dw_presentation::grid);
    // There is neither an ORDER BY nor a sort, so the drafts stay in the order in which they are
    // read.
    o.select = QStringLiteral("SELECT draftid, draftname, draftcontent FROM bc_t_draft");
    o.update_table = QStringLiteral("bc_t_draft");
    o.set(QStringLiteral("retrieve.insteps"), QStringLiteral("yes"));
    stored(o, "draftid", "long", true);
    // Refers by name to the two columns added right after it.
    content_of(o, "draftname", "draftcontent");
    stored(o, "draftname", "char(50)");
    stored(o, "draftcontent", "char(32766)");
    header(o, "t_1", 0, 150, QStringLiteral("序号"));
    header(o, "draftname_t", 150, 1900, QStringLiteral("文稿主题"));
    row_number(o, 150);
    // The pointer only makes the name look clickable; what a click does is not decided here.
    o.place(QStringLiteral("draftname"), {150, 8, 1900, 64}).set(QStringLiteral("pointer"), QStringLiteral("HyperLink!"));
    return o;
}

dw_object bc_d_view_draftcontent() {
    dw_object o(QStringLiteral("bc_d_view_draftcontent"), dw_presentation::freeform);
    o.select = QStringLiteral("SELECT draftcontent FROM bc_t_draft WHERE draftid = :an_draftid");
    o.arguments = {{QStringLiteral("an_draftid"), QStringLiteral("number")}};
    dw_object::column& c = o.add_column({.name = QStringLiteral("draftcontent"),
                                         .type = QStringLiteral("char(32766)"),
                                         .tab = 10});
    c.edit.multiline = true;
    c.edit.display_only = true;
    // The caption sits in the header band here, so the text in the detail band can start at 8
    // instead of below it.
    o.add_text(QStringLiteral("draftcontent_t"), dw_band::header, {8, 4, 300, 56}, QStringLiteral("文稿内容："));
    o.place(QStringLiteral("draftcontent"), {8, 8, 2112, 300})
        .set(QStringLiteral("border"), QStringLiteral("5"))
        .set(QStringLiteral("pointer"), QStringLiteral("HyperLink!"));
    return o;
}

dw_object bc_d_brow_vs() {
    dw_object o(QStringLiteral("bc_d_brow_vs"), dw_presentation::grid);
    // Unlike the task and draft lists, this one is not read in steps, and the database does the
    // ordering.
    o.select = QStringLiteral(
        "SELECT vsid, vsname, engineid, vsspeed, vsvolume, sysflag FROM bc_t_vs ORDER BY vsid");
    o.update_table = QStringLiteral("bc_t_vs");
    stored(o, "vsid", "long", true);
    stored(o, "vsname", "char(50)");
    // Neither this nor the columns after it are shown; they travel with the row for code that
    // needs the scheme's settings.
    stored(o, "engineid", "long");
    stored(o, "vsspeed", "long");
    stored(o, "vsvolume", "long");
    stored(o, "sysflag", "int");
    header(o, "t_1", 0, 150, QStringLiteral("行号"));
    header(o, "vsname_t", 150, 1900, QStringLiteral("播音效果"));
    row_number(o, 150);
    o.place(QStringLiteral("vsname"), {150, 8, 1900, 64}).set(QStringLiteral("pointer"), QStringLiteral("HyperLink!"));
    return o;
}

dw_object bc_d_brow_bmmusic() {
    dw_object o(QStringLiteral("bc_d_brow_bmmusic"), dw_presentation::grid);
    o.select = QStringLiteral(
        "SELECT bmid, bmname, bmpath, bmvolume, sysflag FROM bc_t_bm WHERE bmid > 0 ORDER BY bmid");
    o.update_table = QStringLiteral("bc_t_bm");
    stored(o, "bmid", "long", true);
    stored(o, "bmname", "char(50)");
    stored(o, "bmpath", "char(255)");
    stored(o, "bmvolume", "long");
    stored(o, "sysflag", "int");
    // The widths add up to 150 + 700 + 150 + 1050 = 2050, the same total as the draft and
    // voice-scheme grids with their 150 + 1900.
    header(o, "compute_1_t", 0, 150, QStringLiteral("行号"));
    header(o, "bmname_t", 150, 700, QStringLiteral("音乐名称"));
    header(o, "bmvolume_t", 850, 150, QStringLiteral("音量"));
    header(o, "bmpath_t", 1000, 1050, QStringLiteral("文件路径"));
    row_number(o, 150);
    o.place(QStringLiteral("bmname"), {150, 8, 700, 64}).set(QStringLiteral("pointer"), QStringLiteral("HyperLink!"));
    o.place(QStringLiteral("bmvolume"), {850, 8, 150, 64});
    o.place(QStringLiteral("bmpath"), {1000, 8, 1050, 64});
    return o;
}
