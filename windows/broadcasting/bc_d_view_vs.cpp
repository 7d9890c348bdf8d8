/*
 * Lays out the form for one voice scheme: its name, engine, speed and volume, over a row of
 * bc_t_vs found by vsid. The two numeric fields have their ranges written beside them.
 */
#include "windows/broadcasting/bc_d_view_vs.h"

#include "windows/broadcasting/record_form.h"

using namespace record_form;

dw_object bc_d_view_vs() {
    dw_object o = make(
        "bc_d_view_vs",
        QStringLiteral(
            "SELECT vsid, vsname, engineid, vsspeed, vsvolume, sysflag FROM bc_t_vs WHERE vsid = :ai_vsid"),
        "ai_vsid", "bc_t_vs", "vsid", 340);
    column(o, "vsname", "char(50)", 10, {}, text(50));
    // The row stores the number, not the caption, so renumbering an entry would change the voice
    // of schemes already saved. A new scheme starts with 1, "中文女声".
    column(o, "engineid", "long", 20, 1,
           code_table({{QStringLiteral("中文女声"), 1},
                       {QStringLiteral("中文男声"), 2},
                       {QStringLiteral("英文女声"), 3},
                       {QStringLiteral("英文男声"), 4},
                       {QStringLiteral("粤语女声"), 5}}));
    // Starts at 0, the middle of the range.
    column(o, "vsspeed", "long", 30, 0, mask("##", "-10~10"));
    column(o, "vsvolume", "long", 40, 100, mask("###", "0~100")).tag = QStringLiteral("T");
    column(o, "sysflag", "int", 0, 0);

    labelled(o, "vsname", QStringLiteral("效果名称:"), {40, 28, 300, 64}, {350, 20, 1300, 76});
    labelled(o, "engineid", QStringLiteral("播音引擎:"), {40, 136, 300, 64}, {350, 128, 600, 76});
    labelled(o, "vsspeed", QStringLiteral("播音情感:"), {40, 244, 300, 64}, {350, 236, 220, 76});
    // Plain text that repeats the range in the mask of vsspeed; change both together.
    o.add_text(QStringLiteral("vsspeed_h"), dw_band::detail, {580, 244, 300, 64}, QStringLiteral("(-10~10)"));
    labelled(o, "vsvolume", QStringLiteral("播音音量:"), {900, 244, 300, 64}, {1210, 236, 220, 76});
    o.add_text(QStringLiteral("vsvolume_h"), dw_band::detail, {1440, 244, 300, 64},
               QStringLiteral("(0~100)"));
    return o;
}
