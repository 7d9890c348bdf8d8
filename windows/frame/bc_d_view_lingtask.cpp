/*
 * Builds the form definition for one bell task. It narrows the shared select to one taskid, then
 * gives the columns their edit styles, tab order and positions. Columns are looked up by name, so
 * the form does not depend on their order in the select.
 */
#include "windows/frame/bc_d_view_lingtask.h"

#include "windows/frame/bc_d_lingtask_columns.h"

dw_object bc_d_view_lingtask() {
    dw_object o(QStringLiteral("bc_d_view_lingtask"), dw_presentation::freeform);
    lingtask_columns::add(o, QStringLiteral(" WHERE taskid = :an_taskid"));
    // The name must match the :an_taskid placeholder in the condition above; the window supplies
    // the value when it retrieves.
    o.arguments = {{QStringLiteral("an_taskid"), QStringLiteral("number")}};
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("336"));

    auto& c = o.columns;
    c[o.find_column(QStringLiteral("taskname"))].tag = QStringLiteral("T");
    // The same length as the char(50) column that stores the name.
    c[o.find_column(QStringLiteral("taskname"))].edit.limit = 50;
    c[o.find_column(QStringLiteral("lingtype"))].edit.style = dw_edit_style::ddlb;
    dw_object::column& time = c[o.find_column(QStringLiteral("tasktime"))];
    time.edit.style = dw_edit_style::editmask;
    time.edit.mask = QStringLiteral("hh:mm");
    // A bell without its time never rings.
    time.tag = QStringLiteral("T");
    // One counter serves both loops: the three fields get 10, 20 and 30, then Monday to Sunday get
    // 40 to 100.
    int tab = 10;
    for (const char* name : {"taskname", "lingtype", "tasktime"}) {
        c[o.find_column(QString::fromLatin1(name))].tab = tab;
        tab += 10;
    }

    o.add_text(QStringLiteral("taskname_t"), dw_band::detail, {20, 24, 285, 64}, QStringLiteral("任务名称:"));
    o.place(QStringLiteral("taskname"), {311, 20, 581, 72});
    o.add_text(QStringLiteral("lingtype_t"), dw_band::detail, {890, 24, 285, 64},
               QStringLiteral("铃声类型:"));
    o.place(QStringLiteral("lingtype"), {1179, 20, 370, 72});
    o.add_text(QStringLiteral("tasktime_t"), dw_band::detail, {1543, 24, 285, 64},
               QStringLiteral("打铃时间:"));
    o.place(QStringLiteral("tasktime"), {1833, 20, 265, 72});
    o.add_groupbox(QStringLiteral("gb_1"), dw_band::detail, {37, 120, 2066, 204},
                   QStringLiteral("任务只在以下打钩的星期执行"));
    // Left edges 288 apart for boxes 280 wide, which leaves a gap of 8; the last one ends at 1815
    // + 280 = 2095, inside the group box that ends at 37 + 2066 = 2103.
    static const int xs[] = {87, 375, 663, 951, 1239, 1527, 1815};
    for (int day = 1; day <= 7; ++day) {
        dw_object::column& flag = c[o.find_column(QStringLiteral("week%1flag").arg(day))];
        flag.tab = tab;
        tab += 10;
        flag.edit.checkbox_text = lingtask_columns::weekday(day);
        dw_object::item& box = o.place(flag.name, {xs[day - 1], 216, 280, 64});
        if (day >= 6)
            box.set(QStringLiteral("color"), 255);
    }
    return o;
}
