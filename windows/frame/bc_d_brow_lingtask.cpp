/*
 * Builds the grid definition of the bell timetable. The shared column set supplies the select, the
 * update table and the columns; this code adds the sort, the headings and the positions, where
 * each heading has the same x and width as the field below it.
 */
#include "windows/frame/bc_d_brow_lingtask.h"

#include "windows/frame/bc_d_lingtask_columns.h"

dw_object bc_d_brow_lingtask() {
    dw_object o(QStringLiteral("bc_d_brow_lingtask"), dw_presentation::grid);
    lingtask_columns::add(o);
    // Sorts on the whole datetime; rows saved by the bell-task form all carry 1900-01-01, so for
    // them this is the order of the day.
    o.sort = QStringLiteral("tasktime A");

    const auto header = [&](const char* name, int x, int width, const QString& text) -> dw_object::item& {
        return o.add_text(QString::fromLatin1(name), dw_band::header, {x, 4, width, 64}, text);
    };
    header("compute_1_t", 0, 128, QStringLiteral("行号"));
    header("taskname_t", 128, 640, QStringLiteral("任务名称"));
    header("lingtype_t", 768, 260, QStringLiteral("铃声类型"));
    header("tasktime_t", 1028, 240, QStringLiteral("打铃时间"));
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 8, 128, 64}, QStringLiteral("getrow()"));
    o.place(QStringLiteral("taskname"), {128, 8, 640, 64});
    o.place(QStringLiteral("lingtype"), {768, 8, 260, 64});
    o.place(QStringLiteral("tasktime"), {1028, 8, 240, 64}).set(QStringLiteral("color"), 32768);
    for (int day = 1; day <= 7; ++day) {
        // The weekdays continue where tasktime ends, 1028 + 240 = 1268, in steps of 230: day 1
        // stands at 1268, day 7 at 2648.
        const int x = 1268 + (day - 1) * 230;
        header(QStringLiteral("week%1flag_t").arg(day).toLatin1().constData(), x, 230,
               lingtask_columns::weekday(day))
            .set(QStringLiteral("color"), day >= 6 ? 255 : 0);
        o.place(QStringLiteral("week%1flag").arg(day), {x, 8, 230, 64});
    }
    return o;
}
