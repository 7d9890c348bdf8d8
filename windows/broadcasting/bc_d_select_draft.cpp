/*
 * Builds the two objects behind the draft picker. The grid lists the drafts by name and fetches
 * their full texts along with them, though it gives those texts no place on screen. The freeform
 * object fetches the text of a single draft by its id.
 */
#include "windows/broadcasting/bc_d_select_draft.h"

dw_object bc_d_select_draft() {
    dw_object o(QStringLiteral("bc_d_select_draft"), dw_presentation::grid);
    o.select = QStringLiteral("SELECT draftid, '' AS content, draftname, draftcontent FROM bc_t_draft");
    o.set(QStringLiteral("header.height"), QStringLiteral("76"))
        .set(QStringLiteral("detail.height"), QStringLiteral("76"));
    o.add_column({.name = QStringLiteral("draftid"), .type = QStringLiteral("long"), .key = true});
    // Wide enough for the other two texts together: 50 for draftname plus 32766 for draftcontent
    // makes 32816. Widening either of them means widening this one too.
    o.add_column({.name = QStringLiteral("content"), .type = QStringLiteral("char(32816)")});
    o.add_column({.name = QStringLiteral("draftname"), .type = QStringLiteral("char(50)")});
    o.add_column({.name = QStringLiteral("draftcontent"), .type = QStringLiteral("char(32766)")});
    o.add_text(QStringLiteral("compute_1_t"), dw_band::header, {0, 4, 128, 64}, QStringLiteral("序号"));
    o.add_text(QStringLiteral("draftname_t"), dw_band::header, {146, 4, 2281, 64},
               QStringLiteral("文稿主题"));
    // The number is the row's present position, not its draftid, so it follows the order of the
    // list.
    o.add_compute(QStringLiteral("compute_1"), dw_band::detail, {0, 6, 128, 64}, QStringLiteral("getrow()"));
    o.place(QStringLiteral("draftname"), {146, 6, 2281, 64});
    return o;
}

dw_object bc_d_select_draft_content() {
    dw_object o(QStringLiteral("bc_d_select_draft_content"), dw_presentation::freeform);
    o.select = QStringLiteral("SELECT draftcontent FROM bc_t_draft WHERE draftid = :ai_id");
    // The name must match :ai_id in the select above.
    o.arguments = {{QStringLiteral("ai_id"), QStringLiteral("number")}};
    o.set(QStringLiteral("header.height"), QStringLiteral("80"))
        .set(QStringLiteral("detail.height"), QStringLiteral("316"));
    dw_object::column text{
        .name = QStringLiteral("draftcontent"), .type = QStringLiteral("char(32766)"), .tab = 10};
    text.edit.multiline = true;
    o.add_column(text);
    o.add_text(QStringLiteral("draftcontent_t"), dw_band::header, {14, 16, 330, 56},
               QStringLiteral("文稿内容："));
    o.place(QStringLiteral("draftcontent"), {9, 8, 2514, 300});
    return o;
}
