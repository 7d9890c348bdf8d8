#include "windows/broadcasting/bc_d_view_bctask.h"

#include <memory>

#include "foundation/bc_d_pickers.h"

namespace {

dw_object::editing mask(const char* pattern, const char* spin = "") {
    dw_object::editing e;
    e.style = dw_edit_style::editmask;
    e.mask = QString::fromLatin1(pattern);
    e.spin = QString::fromLatin1(spin);
    return e;
}

dw_object::editing check_box(const QString& text) {
    dw_object::editing e;
    e.style = dw_edit_style::checkbox;
    e.checkbox_text = text;
    return e;
}

dw_object::editing drop_down(dw_object list, const char* data, const char* display) {
    dw_object::editing e;
    e.style = dw_edit_style::dddw;
    e.dddw = std::make_shared<const dw_object>(std::move(list));
    e.data_column = QString::fromLatin1(data);
    e.display_column = QString::fromLatin1(display);
    return e;
}

}  // namespace

dw_object bc_d_view_bctask() {
    dw_object o(QStringLiteral("bc_d_view_bctask"), dw_presentation::freeform);
    o.select = QStringLiteral(
        "SELECT taskid, tasktopic, taskcontent, begdate, enddate, begtime, endtime, interval, weekflag1, "
        "weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, weekflag7, dingflag, vsid, bmid, bcflag, "
        "timeout, tasklevel, stopflag FROM bc_t_bctask WHERE taskid = :al_taskid");
    o.arguments = {{QStringLiteral("al_taskid"), QStringLiteral("number")}};
    o.update_table = QStringLiteral("bc_t_bctask");
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("1640"));

    const auto add = [&](const char* name, const char* type, int tab, QVariant initial = {},
                         dw_object::editing edit = {}) -> dw_object::column& {
        return o.add_column({.name = QString::fromLatin1(name),
                             .type = QString::fromLatin1(type),
                             .update = true,
                             .initial = std::move(initial),
                             .tab = tab,
                             .edit = std::move(edit)});
    };
    o.add_column(
        {.name = QStringLiteral("taskid"), .type = QStringLiteral("long"), .key = true, .update = true});
    dw_object::editing topic;
    topic.limit = 50;
    add("tasktopic", "char(50)", 10, QString(), topic).tag = QStringLiteral("T");
    dw_object::editing content;
    content.limit = bctask_content_limit;
    content.multiline = true;
    add("taskcontent", "char(32766)", 40, QString(), content);
    add("begdate", "datetime", 50, {}, mask("yyyy-mm-dd")).format = QStringLiteral("yyyy-mm-dd");
    add("enddate", "datetime", 60, {}, mask("yyyy-mm-dd")).format = QStringLiteral("yyyy-mm-dd");
    add("begtime", "datetime", 70, {}, mask("hh:mm")).format = QStringLiteral("hh:mm");
    add("endtime", "datetime", 80, {}, mask("hh:mm")).format = QStringLiteral("hh:mm");
    add("interval", "long", 90, 0, mask("####", "0~1440"));
    static const char* const days[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (int d = 1; d <= 7; ++d)
        add(QStringLiteral("weekflag%1").arg(d).toLatin1().constData(), "int", 90 + d * 10, 1,
            check_box(QString::fromUtf8(days[d - 1])));
    add("dingflag", "int", 200, 1, check_box(QStringLiteral("提示音")));
    add("vsid", "long", 180, 1, drop_down(bc_d_dddw_vs(), "vsid", "vsname"));
    add("bmid", "long", 190, 0, drop_down(bc_d_dddw_bm(), "bmid", "bmname"));
    add("bcflag", "int", 0, 0);
    // 0 is "no limit", so the range starts there.
    add("timeout", "long", 30, 0, mask("####", "0~1440"));
    dw_object::editing levels;
    levels.style = dw_edit_style::ddlb;
    levels.values = {{QStringLiteral("一级"), 1},
                     {QStringLiteral("二级"), 2},
                     {QStringLiteral("三级"), 3},
                     {QStringLiteral("四级"), 4},
                     {QStringLiteral("五级"), 5}};
    add("tasklevel", "int", 20, 5, levels);
    dw_object::editing stop = check_box(QStringLiteral("停止执行:"));
    add("stopflag", "int", 0, 0, stop);

    const int lx = 40, fx = 360;
    o.add_groupbox(QStringLiteral("gb_content"), dw_band::detail, {10, 0, 3380, 700},
                   QStringLiteral("播音内容"));
    o.add_text(QStringLiteral("tasktopic_t"), dw_band::detail, {lx, 76, 310, 64},
               QStringLiteral("任务名称:"));
    o.place(QStringLiteral("tasktopic"), {fx, 68, 1500, 76});
    o.add_text(QStringLiteral("tasklevel_t"), dw_band::detail, {1900, 76, 380, 64},
               QStringLiteral("任务优先级别:"));
    o.place(QStringLiteral("tasklevel"), {2290, 68, 400, 76});
    o.add_text(QStringLiteral("taskcontent_t"), dw_band::detail, {lx, 172, 310, 64},
               QStringLiteral("播音内容:"));
    o.place(QStringLiteral("taskcontent"), {fx, 164, 2990, 440});
    o.add_text(
        QStringLiteral("hint_t"), dw_band::detail, {fx, 620, 2990, 64},
        QStringLiteral("提示：在内容中输入%Name表示单位名称，%Date表示当前日期，%Time表当前时间，%Week表示"
                       "当前星期。"));

    o.add_groupbox(
        QStringLiteral("gb_time"), dw_band::detail, {10, 720, 3380, 300},
        QStringLiteral("日期区间：任务始止日期；时间区间：一天中任务的始止时间；循环间隔：一天中循环执行的"
                       "间隔时长。"));
    o.add_text(QStringLiteral("begdate_t"), dw_band::detail, {lx, 800, 310, 64}, QStringLiteral("日期区间:"));
    o.place(QStringLiteral("begdate"), {fx, 792, 400, 76});
    o.add_text(QStringLiteral("enddate_t"), dw_band::detail, {770, 800, 40, 64}, QStringLiteral("-"));
    o.place(QStringLiteral("enddate"), {820, 792, 400, 76});
    o.add_text(QStringLiteral("begtime_t"), dw_band::detail, {1300, 800, 310, 64},
               QStringLiteral("时间区间:"));
    o.place(QStringLiteral("begtime"), {1620, 792, 260, 76});
    o.add_text(QStringLiteral("endtime_t"), dw_band::detail, {1890, 800, 40, 64}, QStringLiteral("-"));
    o.place(QStringLiteral("endtime"), {1940, 792, 260, 76});
    o.add_text(QStringLiteral("interval_t"), dw_band::detail, {lx, 912, 310, 64},
               QStringLiteral("循环间隔:"));
    o.place(QStringLiteral("interval"), {fx, 904, 260, 76});
    o.add_text(QStringLiteral("interval_u"), dw_band::detail, {640, 912, 150, 64}, QStringLiteral("分钟"));

    o.add_groupbox(QStringLiteral("gb_week"), dw_band::detail, {10, 1040, 3380, 200},
                   QStringLiteral("播音任务只在以下打勾的星期内执行。"));
    for (int d = 1; d <= 7; ++d)
        o.place(QStringLiteral("weekflag%1").arg(d), {lx + (d - 1) * 440, 1124, 400, 76});

    o.add_groupbox(
        QStringLiteral("gb_control"), dw_band::detail, {10, 1260, 3380, 370},
        QStringLiteral("播音控制，超时时长指任务超过一定时间后将不被执行，主要用于时间精度要求高的任务。"));
    o.add_text(QStringLiteral("vsid_t"), dw_band::detail, {lx, 1348, 310, 64}, QStringLiteral("播音效果:"));
    o.place(QStringLiteral("vsid"), {fx, 1340, 700, 76});
    o.add_text(QStringLiteral("bmid_t"), dw_band::detail, {1160, 1348, 310, 64}, QStringLiteral("背景音乐:"));
    o.place(QStringLiteral("bmid"), {1480, 1340, 700, 76});
    o.place(QStringLiteral("dingflag"), {2300, 1340, 400, 76});
    o.add_text(QStringLiteral("timeout_t"), dw_band::detail, {lx, 1468, 310, 64},
               QStringLiteral("超时时长:"));
    o.place(QStringLiteral("timeout"), {fx, 1460, 260, 76});
    o.add_text(QStringLiteral("timeout_u"), dw_band::detail, {640, 1468, 150, 64}, QStringLiteral("分钟"));
    return o;
}
