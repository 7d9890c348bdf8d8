/*
 * Lets the user edit the organisation's two names and stores them in the database and in the
 * globals. The constructor lays out the controls and connects the buttons, and on_open fills the
 * fields from the globals. A save trims and checks the names, writes both rows, commits and only
 * then changes the globals. A failed save therefore leaves the globals as they were and the window
 * open for another try.
 */
#include "app/bc_w_companyname.h"

#include "app/globals.h"
#include "app/parm_rows.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_gb.h"
#include "foundation/pqx_o_sle.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/text_limit.h"
#include "platform/sql/transaction.h"

TOLVANE_WINDOW(bc_w_companyname)

namespace {

// The widest name the parameter column holds.
constexpr int name_length = 255;

// What this and the next two helpers make belongs to the parent widget, which deletes it; the
// window's members only point to it.
pqx_o_st* caption(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* st = new pqx_o_st(parent);
    st->setText(text);
    st->setGeometry(geometry);
    st->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return st;
}

pqx_o_sle* name_edit(QWidget* parent, const QRect& geometry) {
    auto* sle = new pqx_o_sle(parent);
    sle->setGeometry(geometry);
    limit_characters(sle, name_length);
    return sle;
}

pqx_o_cb* button(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* cb = new pqx_o_cb(parent);
    cb->setText(text);
    cb->setGeometry(geometry);
    return cb;
}

}  // namespace

bc_w_companyname::bc_w_companyname(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("应用单位设置"));
    set_frame(true, true, false, false, false);
    set_size(1829, 700);

    gb_1 = new pqx_o_gb(this);
    gb_1->setGeometry(pbrect(32, 16, 1760, 460));
    st_1 = caption(this, QStringLiteral("中文名称："), pbrect(73, 120, 366, 72));
    sle_chnname = name_edit(this, pbrect(457, 112, 1262, 88));
    st_2 = caption(this, QStringLiteral("英文名称："), pbrect(73, 284, 366, 72));
    sle_engname = name_edit(this, pbrect(457, 276, 1262, 88));
    cb_save = button(this, QStringLiteral("保存(&S)"), pbrect(1015, 512, 370, 112));
    cb_cancel = button(this, QStringLiteral("取消(&C)"), pbrect(1422, 512, 370, 112));
    // The group box overlaps the labels and fields, so it has to lie at the bottom of the stacking
    // order to keep from covering them.
    gb_1->lower();

    setTabOrder(sle_chnname, sle_engname);
    setTabOrder(sle_engname, cb_save);
    setTabOrder(cb_save, cb_cancel);
    set_cancel_button(cb_cancel);
    connect(cb_save, &QAbstractButton::clicked, this, [this] { ue_save(); });
    connect(cb_cancel, &QAbstractButton::clicked, this, [this] { ue_cancel(); });
}

void bc_w_companyname::on_open() {
    pqx_w_master::on_open();
    sle_chnname->setText(gs_regchnname);
    sle_engname->setText(gs_regengname);
    sle_chnname->setFocus();
}

void bc_w_companyname::ue_save() {
    const QString chinese = trim_blanks(sle_chnname->text());
    const QString english = trim_blanks(sle_engname->text());
    // Counted after trimming, in UTF-16 units: a name of two Chinese characters is refused, one of
    // three passes. The English name isn't checked and may be empty.
    if (chinese.size() <= 2) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请您输入注册单位名称，名称长度必须大于2个字符！"),
                   mb_icon::exclamation);
        sle_chnname->setFocus();
        return;
    }
    transaction& t = sqlca();
    for (const auto& [parmid, name] :
         {std::pair{parm_rows::chinese_name, chinese}, std::pair{parm_rows::english_name, english}}) {
        parm_rows::write(parmid, name);
        // Checked after each row, so that a failure on the English name also rolls back the
        // Chinese one written just before.
        if (!pqx_f_sqlresult()) {
            t.rollback();
            return;
        }
    }
    t.commit();
    // The commit can fail as well, and the globals must not show names the database didn't keep.
    if (!pqx_f_sqlresult()) {
        t.rollback();
        return;
    }
    gs_regchnname = chinese;
    gs_regengname = english;
    close_with_return(this, QStringLiteral("T"));
}

// Typed text lives only in the two fields until a save, so there is nothing to roll back here.
void bc_w_companyname::ue_cancel() {
    close_with_return(this, QString());
}
