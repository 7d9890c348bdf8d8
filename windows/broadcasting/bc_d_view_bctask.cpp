/*
 * Lays out the form for one broadcast task. It starts from an object made for table bc_t_bctask
 * and key taskid, describes the other columns with their tab position, starting value and edit
 * style, and then places captions and fields in four group boxes: content, time, week and control.
 * Captions and fields share one set of coordinates, so moving a group box does not move what
 * stands inside it.
 */
#include "windows/broadcasting/bc_d_view_bctask.h"

#include "foundation/bc_d_pickers.h"
#include "windows/broadcasting/record_form.h"

using namespace record_form;

dw_object bc_d_view_bctask() {
    // The last group box ends at 1260 + 370 = 1630, within the 1640 given here; a row added below
    // it needs a larger number.
    dw_object o = make(
        "bc_d_view_bctask",
        QStringLiteral(
            "SELECT taskid, tasktopic, taskcontent, begdate, enddate, begtime, endtime, interval, "
            "weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, weekflag7, dingflag, vsid, "
            "bmid, bcflag, timeout, tasklevel, stopflag FROM bc_t_bctask WHERE taskid = :al_taskid"),
        "al_taskid", "bc_t_bctask", "taskid", 1640);
    column(o, "tasktopic", "char(50)", 10, QString(), text(50)).tag = QStringLiteral("T");
    // The edit stops at 32000 characters, 766 short of what the column's type can hold.
    column(o, "taskcontent", "char(32766)", 40, QString(), text(bctask_content_limit, true));
    // The mask governs typing and the format governs display, so the two are kept alike. The
    // column is a datetime, but only its date part is shown.
    column(o, "begdate", "datetime", 50, {}, mask("yyyy-mm-dd")).format = QStringLiteral("yyyy-mm-dd");
    column(o, "enddate", "datetime", 60, {}, mask("yyyy-mm-dd")).format = QStringLiteral("yyyy-mm-dd");
    // A task without its times is never spoken: both are required.
    for (const char* name : {"begtime", "endtime"}) {
        // The first letter tells the two apart: begtime takes tab position 70 and endtime 80.
        dw_object::column& time = column(o, name, "datetime", name[0] == 'b' ? 70 : 80, {}, mask("hh:mm"));
        time.format = QStringLiteral("hh:mm");
        time.tag = QStringLiteral("T");
    }
    // Counted in minutes, as the unit caption beside the field says, so the upper end of 1440 is
    // one whole day, 24 * 60.
    column(o, "interval", "long", 90, 0, mask("####", "0~1440"));
    static const char* const days[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    // Day 1 is Monday: weekflag1 takes days[0] and tab position 100, weekflag7 takes days[6],
    // Sunday, and position 160. A new task starts with all seven days ticked.
    for (int d = 1; d <= 7; ++d)
        column(o, QStringLiteral("weekflag%1").arg(d).toLatin1().constData(), "int", 90 + d * 10, 1,
               check_box(QString::fromUtf8(days[d - 1])));
    column(o, "dingflag", "int", 200, 1, check_box(QStringLiteral("提示音")));
    // The row keeps the id while the list shows the name, so renaming a voice scheme leaves its
    // tasks untouched.
    column(o, "vsid", "long", 180, 1, drop_down(bc_d_dddw_vs(), "vsid", "vsname"));
    column(o, "bmid", "long", 190, 0, drop_down(bc_d_dddw_bm(), "bmid", "bmname"));
    // Part of the row but given no place below, so the form neither shows it nor lets the user
    // change it.
    column(o, "bcflag", "int", 0, 0);
    // 0 is "no limit", so the range starts there.
    column(o, "timeout", "long", 30, 0, mask("####", "0~1440"));
    // The row stores the number and the user sees the caption; a new task starts at 5, shown as
    // "五级".
    column(o, "tasklevel", "int", 20, 5,
           code_table({{QStringLiteral("一级"), 1},
                       {QStringLiteral("二级"), 2},
                       {QStringLiteral("三级"), 3},
                       {QStringLiteral("四级"), 4},
                       {QStringLiteral("五级"), 5}}));
    column(o, "stopflag", "int", 0, 0, check_box(QStringLiteral("停止执行:")));

    // Left edges of the first caption column and its fields. A caption 310 wide ends at 350, which
    // leaves a gap of 10 before the field.
    const int lx = 40, fx = 360;
    o.add_groupbox(QStringLiteral("gb_content"), dw_band::detail, {10, 0, 3380, 700},
                   QStringLiteral("播音内容"));
    labelled(o, "tasktopic", QStringLiteral("任务名称:"), {lx, 76, 310, 64}, {fx, 68, 1500, 76});
    labelled(o, "tasklevel", QStringLiteral("任务优先级别:"), {1900, 76, 380, 64}, {2290, 68, 400, 76});
    labelled(o, "taskcontent", QStringLiteral("播音内容:"), {lx, 172, 310, 64}, {fx, 164, 2990, 440});
    o.add_text(
        QStringLiteral("hint_t"), dw_band::detail, {fx, 620, 2990, 64},
        QStringLiteral("提示：在内容中输入%Name表示单位名称，%Date表示当前日期，%Time表当前时间，%Week表示"
                       "当前星期。"));

    o.add_groupbox(
        QStringLiteral("gb_time"), dw_band::detail, {10, 720, 3380, 300},
        QStringLiteral("日期区间：任务始止日期；时间区间：一天中任务的始止时间；循环间隔：一天中循环执行的"
                       "间隔时长。"));
    labelled(o, "begdate", QStringLiteral("日期区间:"), {lx, 800, 310, 64}, {fx, 792, 400, 76});
    labelled(o, "enddate", QStringLiteral("-"), {770, 800, 40, 64}, {820, 792, 400, 76});
    // One visible caption serves both times, so the two fields are placed without captions of
    // their own.
    o.add_text(QStringLiteral("times_t"), dw_band::detail, {1300, 800, 310, 64}, QStringLiteral("时间区间:"));
    o.place(QStringLiteral("begtime"), {1620, 792, 260, 76});
    o.add_text(QStringLiteral("times_dash"), dw_band::detail, {1890, 800, 40, 64}, QStringLiteral("-"));
    o.place(QStringLiteral("endtime"), {1940, 792, 260, 76});
    // The captions a message names the two times by; the form shows them as one range.
    o.add_text(QStringLiteral("begtime_t"), dw_band::detail, {1300, 800, 310, 64}, QStringLiteral("开始时间"))
        .set(QStringLiteral("visible"), QStringLiteral("0"));
    o.add_text(QStringLiteral("endtime_t"), dw_band::detail, {1890, 800, 40, 64}, QStringLiteral("结束时间"))
        .set(QStringLiteral("visible"), QStringLiteral("0"));
    labelled(o, "interval", QStringLiteral("循环间隔:"), {lx, 912, 310, 64}, {fx, 904, 260, 76});
    o.add_text(QStringLiteral("interval_u"), dw_band::detail, {640, 912, 150, 64}, QStringLiteral("分钟"));

    o.add_groupbox(QStringLiteral("gb_week"), dw_band::detail, {10, 1040, 3380, 200},
                   QStringLiteral("播音任务只在以下打勾的星期内执行。"));
    // Each box is 400 wide with a gap of 40: weekflag1 starts at 40, and weekflag7 at 40 + 6 * 440
    // = 2680 and ends at 3080, inside the group box.
    for (int d = 1; d <= 7; ++d)
        o.place(QStringLiteral("weekflag%1").arg(d), {lx + (d - 1) * 440, 1124, 400, 76});

    o.add_groupbox(
        QStringLiteral("gb_control"), dw_band::detail, {10, 1260, 3380, 370},
        QStringLiteral("播音控制，超时时长指任务超过一定时间后将不被执行，主要用于时间精度要求高的任务。"));
    labelled(o, "vsid", QStringLiteral("播音效果:"), {lx, 1348, 310, 64}, {fx, 1340, 700, 76});
    labelled(o, "bmid", QStringLiteral("背景音乐:"), {1160, 1348, 310, 64}, {1480, 1340, 700, 76});
    // A check box carries its own text, so it needs no separate caption.
    o.place(QStringLiteral("dingflag"), {2300, 1340, 400, 76});
    labelled(o, "timeout", QStringLiteral("超时时长:"), {lx, 1468, 310, 64}, {fx, 1460, 260, 76});
    o.add_text(QStringLiteral("timeout_u"), dw_band::detail, {640, 1468, 150, 64}, QStringLiteral("分钟"));
    return o;
}
