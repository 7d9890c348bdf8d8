/*
 * Makes or edits one music class in the record window it inherits from. An edit retrieves the row
 * by the key in the parameter; a new class gets its key and order here, before the user types the
 * name.
 */
#include "windows/library/bc_w_view_musicclass.h"

#include <QGroupBox>
#include <QPushButton>

#include "foundation/pqx_o_dw.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_d_library.h"
#include "windows/library/record_gone.h"

TOLVANE_WINDOW(bc_w_view_musicclass)

bc_w_view_musicclass::bc_w_view_musicclass(QWidget* parent) : pqx_w_dwview(parent) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("歌曲分类"));
    set_size(2089, 560);
    gb_1->setGeometry(pbrect(18, 16, 2016, 300));
    dw_1->setGeometry(pbrect(59, 40, 1943, 260));
    cb_save->setGeometry(pbrect(1285, 340, 370, 120));
    cb_cancel->setGeometry(pbrect(1659, 340, 370, 120));
    dw_1->set_dataobject(bc_d_view_musicclass());
    dw_1->settransobject(sqlca());
    dw_1->ib_entertab = false;
    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this, [this] {
        dw_1->retrieve({wf_getparm(2).toLongLong()});
        disable_save_when_gone(*this);
    });
}

void bc_w_view_musicclass::ue_new() {
    // Comes first, because the lines below fill row 1.
    pqx_w_dwview::ue_new();
    nlong top;
    sqlca().select_into(QStringLiteral("select max(classid) from bc_t_musicclass"), {}, {top});
    // With 7 as the highest key the new class gets 8; in an empty table the maximum is null and
    // the key is 1.
    const qint64 key = top.value_or(0) + 1;
    dw_1->setitem(1, QStringLiteral("classid"), key);
    dw_1->setitem(1, QStringLiteral("classorder"), key);
    dw_1->setcolumn(QStringLiteral("classname"));
    dw_1->setFocus();
}

void bc_w_view_musicclass::ue_save() {
    // Without a row, as when the class is gone, there is nothing to hand to the base class.
    if (dw_1->rowcount() < 1)
        return;
    pqx_w_dwview::ue_save();
}
