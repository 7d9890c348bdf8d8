#include "windows/broadcasting/bc_d_view_vs.h"

dw_object bc_d_view_vs() {
    dw_object o(QStringLiteral("bc_d_view_vs"), dw_presentation::freeform);
    o.select = QStringLiteral(
        "SELECT vsid, vsname, engineid, vsspeed, vsvolume, sysflag FROM bc_t_vs WHERE vsid = :ai_vsid");
    o.arguments = {{QStringLiteral("ai_vsid"), QStringLiteral("number")}};
    o.update_table = QStringLiteral("bc_t_vs");
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("340"));
    o.add_column(
        {.name = QStringLiteral("vsid"), .type = QStringLiteral("long"), .key = true, .update = true});
    dw_object::column name{
        .name = QStringLiteral("vsname"), .type = QStringLiteral("char(50)"), .update = true, .tab = 10};
    name.edit.limit = 50;
    o.add_column(name);
    dw_object::column engine{.name = QStringLiteral("engineid"),
                             .type = QStringLiteral("long"),
                             .update = true,
                             .initial = 1,
                             .tab = 20};
    engine.edit.style = dw_edit_style::ddlb;
    engine.edit.values = {{QStringLiteral("中文女声"), 1},
                          {QStringLiteral("中文男声"), 2},
                          {QStringLiteral("英文女声"), 3},
                          {QStringLiteral("英文男声"), 4},
                          {QStringLiteral("粤语女声"), 5}};
    o.add_column(engine);
    dw_object::column speed{.name = QStringLiteral("vsspeed"),
                            .type = QStringLiteral("long"),
                            .update = true,
                            .initial = 0,
                            .tab = 30};
    speed.edit.style = dw_edit_style::editmask;
    speed.edit.mask = QStringLiteral("##");
    speed.edit.spin = QStringLiteral("-10~10");
    o.add_column(speed);
    dw_object::column volume{.name = QStringLiteral("vsvolume"),
                             .type = QStringLiteral("long"),
                             .update = true,
                             .initial = 100,
                             .tag = QStringLiteral("T"),
                             .tab = 40};
    volume.edit.style = dw_edit_style::editmask;
    volume.edit.mask = QStringLiteral("###");
    volume.edit.spin = QStringLiteral("0~100");
    o.add_column(volume);
    o.add_column(
        {.name = QStringLiteral("sysflag"), .type = QStringLiteral("int"), .update = true, .initial = 0});

    o.add_text(QStringLiteral("vsname_t"), dw_band::detail, {40, 28, 300, 64}, QStringLiteral("效果名称:"));
    o.place(QStringLiteral("vsname"), {350, 20, 1300, 76});
    o.add_text(QStringLiteral("engineid_t"), dw_band::detail, {40, 136, 300, 64},
               QStringLiteral("播音引擎:"));
    o.place(QStringLiteral("engineid"), {350, 128, 600, 76});
    o.add_text(QStringLiteral("vsspeed_t"), dw_band::detail, {40, 244, 300, 64}, QStringLiteral("播音情感:"));
    o.place(QStringLiteral("vsspeed"), {350, 236, 220, 76});
    o.add_text(QStringLiteral("vsspeed_h"), dw_band::detail, {580, 244, 300, 64}, QStringLiteral("(-10~10)"));
    o.add_text(QStringLiteral("vsvolume_t"), dw_band::detail, {900, 244, 300, 64},
               QStringLiteral("播音音量:"));
    o.place(QStringLiteral("vsvolume"), {1210, 236, 220, 76});
    o.add_text(QStringLiteral("vsvolume_h"), dw_band::detail, {1440, 244, 260, 64},
               QStringLiteral("(0~100)"));
    return o;
}
