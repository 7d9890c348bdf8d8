/*
 * Lays out the form for one draft, a subject line above a large text field, with a hint on the
 * placeholders below.
 */
#include "windows/broadcasting/bc_d_view_draft.h"

#include "windows/broadcasting/record_form.h"

using namespace record_form;

dw_object bc_d_view_draft() {
    dw_object o =
        make("bc_d_view_draft",
             QStringLiteral("SELECT draftid, draftname, draftcontent FROM bc_t_draft WHERE draftid = :ai_id"),
             "ai_id", "bc_t_draft", "draftid", 860);
    column(o, "draftname", "char(50)", 10, {}, text(50)).tag = QStringLiteral("T");
    // The limit equals the column's declared length, so the two must be changed together.
    column(o, "draftcontent", "char(32766)", 20, {}, text(draft_content_limit, true));
    labelled(o, "draftname", QStringLiteral("文稿主题:"), {20, 16, 300, 64}, {330, 8, 1500, 76});
    labelled(o, "draftcontent", QStringLiteral("文稿内容:"), {20, 112, 300, 64}, {330, 104, 2140, 600});
    // Ends at 724 + 136 = 860, exactly the number given to make.
    o.add_text(
        QStringLiteral("hint_t"), dw_band::detail, {20, 724, 2450, 136},
        QStringLiteral("提示：在内容中输入%Name表示单位名称，%Date表示当前日期，%Time表当前时间，%Week表示"
                       "当前星期。"));
    return o;
}
