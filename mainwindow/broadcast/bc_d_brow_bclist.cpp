/*
 * Describes the grid of broadcasts: its data columns, the header captions and the placed cells.
 */
#include "mainwindow/broadcast/bc_d_brow_bclist.h"

dw_object bc_d_brow_bclist() {
    dw_object o(QStringLiteral("bc_d_brow_bclist"), dw_presentation::grid);
    // The broadcast code looks the columns up by these names, so a rename has to be made there
    // too.
    o.add_column({.name = QStringLiteral("bctime"),
                  .type = QStringLiteral("time"),
                  .format = QStringLiteral("hh:mm")});
    o.add_column({.name = QStringLiteral("bctopic"), .type = QStringLiteral("char(50)")});
    // This column, taskid and tasklevel get no place below: each row carries them without showing
    // them.
    o.add_column({.name = QStringLiteral("bccontent"), .type = QStringLiteral("char(32000)")});
    o.add_column({.name = QStringLiteral("taskid"), .type = QStringLiteral("long")});
    o.add_column({.name = QStringLiteral("tasklevel"), .type = QStringLiteral("long")});
    o.set(QStringLiteral("readonly"), QStringLiteral("yes"));
    o.add_text(QStringLiteral("t_1"), dw_band::header, {9, 4, 180, 64}, QStringLiteral("序号"));
    o.add_text(QStringLiteral("bctime_t"), dw_band::header, {193, 4, 260, 64}, QStringLiteral("时间"));
    o.add_text(QStringLiteral("bctopic_t"), dw_band::header, {457, 4, 1560, 64}, QStringLiteral("播音主题"));
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {9, 4, 180, 64}, QStringLiteral("getrow()"));
    // Cells repeat the x and width of their captions (193 and 260, 457 and 1560), so change both
    // together to keep them in line.
    o.place(QStringLiteral("bctime"), {193, 4, 260, 64});
    o.place(QStringLiteral("bctopic"), {457, 4, 1560, 64});
    return o;
}
