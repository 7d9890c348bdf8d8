/*
 * Builds the grid definition for the working periods, with its own select because it uses no
 * shared column set. Both times can be entered and are written back; the weekday's number and name
 * only identify the row.
 */
#include "windows/frame/bc_d_view_work.h"

dw_object bc_d_view_work() {
    dw_object o(QStringLiteral("bc_d_view_work"), dw_presentation::grid);
    o.select = QStringLiteral("SELECT workid, workname, begtime, endtime FROM bc_t_work");
    o.update_table = QStringLiteral("bc_t_work");
    o.sort = QStringLiteral("workid A");
    // The key locates the row in an update but is not flagged for update itself, and neither is
    // workname, so a save changes just the two times.
    o.add_column({.name = QStringLiteral("workid"), .type = QStringLiteral("long"), .key = true});
    o.add_column({.name = QStringLiteral("workname"), .type = QStringLiteral("char(50)")});
    // Both times get the same definition; only the tab position differs, and it is picked by the
    // first letter: 'b' for begtime gives 10, otherwise 20.
    for (const char* name : {"begtime", "endtime"}) {
        dw_object::column& c = o.add_column({.name = QString::fromLatin1(name),
                                             .type = QStringLiteral("datetime"),
                                             .update = true,
                                             .format = QStringLiteral("hh:mm"),
                                             .tab = name[0] == 'b' ? 10 : 20});
        c.edit.style = dw_edit_style::editmask;
        c.edit.mask = QStringLiteral("hh:mm");
        // A day without its period would have no working time to keep.
        c.tag = QStringLiteral("T");
    }
    o.add_text(QStringLiteral("workname_t"), dw_band::header, {0, 4, 206, 64}, QStringLiteral("星期"));
    o.add_text(QStringLiteral("begtime_t"), dw_band::header, {206, 4, 261, 64}, QStringLiteral("开始时间"));
    o.add_text(QStringLiteral("endtime_t"), dw_band::header, {467, 4, 247, 64}, QStringLiteral("结束时间"));
    // A property with an expression: the value before the tab is the default, the part after it is
    // evaluated for each row. Rows with workid 6 and 7 come out red, the others black.
    o.place(QStringLiteral("workname"), {0, 8, 206, 64})
        .set(QStringLiteral("color"),
             QStringLiteral("0\tif(workid = 6 or workid = 7, rgb(255,0,0), rgb(0,0,0))"));
    o.place(QStringLiteral("begtime"), {206, 8, 261, 64}).set(QStringLiteral("color"), 255);
    o.place(QStringLiteral("endtime"), {467, 8, 247, 64}).set(QStringLiteral("color"), 16711680);
    return o;
}
