#include "windows/broadcasting/bc_d_view_draft.h"

dw_object bc_d_view_draft() {
    dw_object o(QStringLiteral("bc_d_view_draft"), dw_presentation::freeform);
    o.select =
        QStringLiteral("SELECT draftid, draftname, draftcontent FROM bc_t_draft WHERE draftid = :ai_id");
    o.arguments = {{QStringLiteral("ai_id"), QStringLiteral("number")}};
    o.update_table = QStringLiteral("bc_t_draft");
    o.set(QStringLiteral("header.height"), QStringLiteral("0"))
        .set(QStringLiteral("detail.height"), QStringLiteral("860"));
    o.add_column(
        {.name = QStringLiteral("draftid"), .type = QStringLiteral("long"), .key = true, .update = true});
    dw_object::column name{.name = QStringLiteral("draftname"),
                           .type = QStringLiteral("char(50)"),
                           .update = true,
                           .tag = QStringLiteral("T"),
                           .tab = 10};
    name.edit.limit = 50;
    o.add_column(name);
    dw_object::column text{.name = QStringLiteral("draftcontent"),
                           .type = QStringLiteral("char(32766)"),
                           .update = true,
                           .tab = 20};
    text.edit.limit = draft_content_limit;
    text.edit.multiline = true;
    o.add_column(text);
    o.add_text(QStringLiteral("draftname_t"), dw_band::detail, {20, 16, 300, 64},
               QStringLiteral("文稿主题:"));
    o.place(QStringLiteral("draftname"), {330, 8, 1500, 76});
    o.add_text(QStringLiteral("draftcontent_t"), dw_band::detail, {20, 112, 300, 64},
               QStringLiteral("文稿内容:"));
    o.place(QStringLiteral("draftcontent"), {330, 104, 2140, 600});
    o.add_text(
        QStringLiteral("hint_t"), dw_band::detail, {20, 724, 2450, 136},
        QStringLiteral("提示：在内容中输入%Name表示单位名称，%Date表示当前日期，%Time表当前时间，%Week表示"
                       "当前星期。"));
    return o;
}
