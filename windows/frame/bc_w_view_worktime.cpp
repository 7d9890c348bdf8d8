/*
 * Edits the working periods in one list and writes them as one unit of work. on_open makes the
 * list editable and asks it to load through the connected retrieve signal. ue_save closes the
 * window only after each check and the update have succeeded.
 */
#include "windows/frame/bc_w_view_worktime.h"

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_gb.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "windows/frame/bc_d_view_work.h"
#include "windows/frame/frame_button.h"
#include "windows/library/library_save.h"

TOLVANE_WINDOW(bc_w_view_worktime)

namespace {

// Both buttons share their top edge and size, given in layout units; frame_button wants pixels, so
// pbrect converts first.
pqx_o_cb* button(QWidget* parent, const QString& text, int x) {
    return frame_button(parent, text, pbrect(x, 724, 398, 112));
}

}  // namespace

bc_w_view_worktime::bc_w_view_worktime(QWidget* parent) : pqx_w_master(parent), session_(gb_right9) {
    setWindowTitle(QStringLiteral("定义工作时段"));
    set_frame(true, true, false, false, false);
    set_size(841, 936);

    cb_cancel = button(this, QStringLiteral("取消(&C)"), 407);
    cb_save = button(this, QStringLiteral("保存(&S)"), 9);
    dw_1 = new pqx_o_dw(this);
    dw_1->set_dataobject(bc_d_view_work());
    dw_1->setGeometry(pbrect(23, 20, 773, 684));
    connect(dw_1, &pqx_o_dw::event_ue_retrieve, this, [this] { dw_1->retrieve(); });
    gb_1 = new pqx_o_gb(this);
    gb_1->setGeometry(pbrect(5, 4, 805, 716));
    // The box is created after the list it surrounds and would otherwise be stacked on top of it.
    gb_1->lower();

    set_cancel_button(cb_cancel);
    connect(cb_save, &QAbstractButton::clicked, this, [this] { ue_save(); });
    connect(cb_cancel, &QAbstractButton::clicked, this, [this] { close_with_return(this, QString()); });
}

void bc_w_view_worktime::on_open() {
    pqx_w_master::on_open();
    dw_1->of_setreadonly(false);
    dw_1->ue_retrieve();
}

void bc_w_view_worktime::ue_save() {
    dw_1->accepttext();
    // The chain stops at the first refusal, so a lapsed session never gets as far as starting a
    // unit.
    if (!session_.allows_save() || !dw_1->of_check() || !run_in_unit([this] { return dw_1->of_update(); }))
        return;
    // Reset only after the unit succeeded; after a failure the flags still mark the edits for the
    // next try.
    dw_1->of_resetupdate();
    close_with_return(this, QStringLiteral("T"));
}
