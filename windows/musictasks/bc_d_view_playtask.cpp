/*
 * Describes the form for one music task in two passes: first the select and the columns with their
 * edit styles, then the labels and positions. The second pass refers to columns by name, so a
 * column has to be defined before it is labelled or placed.
 */
#include "windows/musictasks/bc_d_view_playtask.h"

#include "windows/broadcasting/record_form.h"

using namespace record_form;

dw_object bc_d_view_playtask() {
    dw_object o =
        make("bc_d_view_playtask",
             QStringLiteral("SELECT taskid, taskname, taskbegdate, taskenddate, taskbegtime, taskendtime, "
                            "taskvolume, playmode, stopflag, week1flag, week2flag, week3flag, "
                            "week4flag, week5flag, week6flag, week7flag FROM bc_t_playtask "
                            "WHERE taskid = :al_taskid"),
             "al_taskid", "bc_t_playtask", "taskid", 520);
    // The tag "T" marks an entry as required; the two times below carry it as well.
    column(o, "taskname", "char(50)", 10, QString(), text(50)).tag = QStringLiteral("T");
    column(o, "taskbegdate", "datetime", 40, {}, mask("yyyy-mm-dd")).format = QStringLiteral("yyyy-mm-dd");
    column(o, "taskenddate", "datetime", 50, {}, mask("yyyy-mm-dd")).format = QStringLiteral("yyyy-mm-dd");
    // A task without its time window never plays: both times are required.
    for (const char* name : {"taskbegtime", "taskendtime"}) {
        // Both names begin with "task", so the fifth letter tells them apart: 'b' gives
        // taskbegtime 60, 'e' gives taskendtime 70. The reference is needed for format and tag to
        // reach the column inside o.
        dw_object::column& time = column(o, name, "datetime", name[4] == 'b' ? 60 : 70, {}, mask("hh:mm"));
        time.format = QStringLiteral("hh:mm");
        time.tag = QStringLiteral("T");
    }
    column(o, "taskvolume", "int", 20, 60, mask("###", "0~100"));
    column(o, "playmode", "int", 30, 1,
           code_table({{QStringLiteral("随机"), 0}, {QStringLiteral("顺序"), 1}}));
    column(o, "stopflag", "int", 0, 0, check_box(QStringLiteral("停止执行：")));
    static const char* const days[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    // Day 1 is Monday: week1flag takes days[0] and the number 80, week7flag takes days[6] and 140,
    // which continues the series after the 70 of taskendtime.
    for (int d = 1; d <= 7; ++d)
        column(o, QStringLiteral("week%1flag").arg(d).toLatin1().constData(), "int", 70 + d * 10, 1,
               check_box(QString::fromUtf8(days[d - 1])));

    labelled(o, "taskname", QStringLiteral("任务名称："), {20, 36, 300, 64}, {330, 28, 900, 76});
    labelled(o, "taskvolume", QStringLiteral("相对音量："), {1290, 36, 300, 64}, {1600, 28, 220, 76});
    labelled(o, "playmode", QStringLiteral("播放模式："), {1890, 36, 300, 64}, {2200, 28, 380, 76});
    labelled(o, "taskbegdate", QStringLiteral("开始日期："), {20, 156, 300, 64}, {330, 148, 360, 76});
    labelled(o, "taskenddate", QStringLiteral("结束日期："), {720, 156, 300, 64}, {1030, 148, 360, 76});
    labelled(o, "taskbegtime", QStringLiteral("开始时间："), {1420, 156, 300, 64}, {1730, 148, 220, 76});
    labelled(o, "taskendtime", QStringLiteral("结束时间："), {1990, 156, 300, 64}, {2300, 148, 220, 76});
    o.add_groupbox(QStringLiteral("gb_week"), dw_band::detail, {10, 260, 2600, 220},
                   QStringLiteral("任务只在以下打勾的星期执行"));
    // One box every 360 units: day 1 starts at 60, day 7 at 2220 and ends at 2550, within the
    // group box that ends at 2610.
    for (int d = 1; d <= 7; ++d)
        o.place(QStringLiteral("week%1flag").arg(d), {60 + (d - 1) * 360, 350, 330, 76});
    return o;
}
