/*
 * Runs one record through opening, editing and saving. on_open reads the mode from the parameter
 * and triggers ue_new, ue_edit or ue_view, which prepare dw_1; a changed item sets ib_edit, which
 * closequery consults before the window closes. ue_save checks the form, then writes it and
 * whatever wf_save_more adds in a single unit of work, and closes with "T" only after the commit.
 */
#include "foundation/pqx_w_dwview.h"

#include <QGroupBox>
#include <QPushButton>

#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"

TOLVANE_WINDOW(pqx_w_dwview)

namespace {

QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* b = new QPushButton(text, parent);
    b->setFont(pb_font());
    b->setAutoDefault(false);
    b->setGeometry(geometry);
    return b;
}

}  // namespace

pqx_w_dwview::pqx_w_dwview(QWidget* parent, pqx_o_dw* form) : pqx_w_master(parent) {
    setWindowTitle(QString());
    set_frame(true, true, false, false, false);
    set_size(2089, 1260);

    gb_1 = new QGroupBox(this);
    gb_1->setGeometry(pbrect(18, 16, 2016, 996));

    cb_cancel = button(this, QStringLiteral("取消(&C)"), pbrect(1659, 1024, 370, 120));
    cb_save = button(this, QStringLiteral("保存(&S)"), pbrect(1285, 1024, 370, 120));

    dw_1 = form ? form : new pqx_o_dw;
    // A form handed in may have been made without a parent; from here on the window owns it and
    // deletes it.
    dw_1->setParent(this);
    dw_1->setGeometry(pbrect(59, 60, 1943, 916));
    dw_1->setFrameStyle(QFrame::NoFrame);
    dw_1->ib_entertab = true;

    gb_1->lower();
    setTabOrder(cb_save, cb_cancel);
    setTabOrder(cb_cancel, dw_1);
    set_cancel_button(cb_cancel);
    connect(cb_cancel, &QPushButton::clicked, this, [this] { trigger_event(this, "ue_cancel"); });
    connect(cb_save, &QPushButton::clicked, this, [this] { trigger_event(this, "ue_save"); });
    connect(dw_1, &dw_control::event_itemchanged, this, [this] { ib_edit = true; });
}

void pqx_w_dwview::on_open() {
    pqx_w_master::on_open();
    // Replaces the default "N": without a mode in the parameter is_mode is empty, and saving is
    // disabled.
    is_mode = wf_getparm(1);
    if (is_mode == QLatin1String("N"))
        trigger_event(this, "ue_new");
    else if (is_mode == QLatin1String("E"))
        trigger_event(this, "ue_edit");
    else if (is_mode == QLatin1String("V"))
        trigger_event(this, "ue_view");
    else
        cb_save->setEnabled(false);
}

void pqx_w_dwview::ue_new() {
    // Puts the action before the title already set, so a descendant must set the record's name
    // before the window opens.
    setWindowTitle(QStringLiteral("增加") + windowTitle());
    dw_1->reset();
    dw_1->of_setreadonly(false);
    dw_1->scrolltorow(dw_1->insertrow(0));
}

void pqx_w_dwview::ue_edit() {
    setWindowTitle(QStringLiteral("编辑") + windowTitle());
    dw_1->of_setreadonly(false);
    trigger_event(dw_1, "ue_retrieve");
}

void pqx_w_dwview::ue_view() {
    setWindowTitle(QStringLiteral("查看") + windowTitle());
    cb_save->setEnabled(false);
    dw_1->of_settransparent();
    trigger_event(dw_1, "ue_retrieve");
}

void pqx_w_dwview::ue_save() {
    // The event can be triggered by name as well as by the button, so the disabled button alone
    // doesn't keep view mode from saving.
    if (is_mode != QLatin1String("N") && is_mode != QLatin1String("E"))
        return;
    // Checked before the unit of work begins, so a refused form leaves nothing to roll back.
    if (!dw_1->of_check())
        return;
    // The save is one unit of work: the timers' own writes wait until it is committed or rolled back.
    sql_unit unit;
    if (!unit.ok()) {
        messagebox(QStringLiteral("提示"), QStringLiteral("另一个保存操作正在进行，请稍后再试！"),
                   mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // wf_save_more runs only after the form's update succeeded; a failure of either undoes both.
    if (!dw_1->of_update() || !wf_save_more()) {
        unit.rollback();
        return;
    }
    if (!unit.commit()) {
        pqx_f_sqlresult();
        return;
    }
    // Only after the commit: cleared earlier, the changes of a failed save would no longer count
    // as unsaved and a second try would miss them.
    dw_1->of_resetupdate();
    // Cleared before closing, or closequery would ask about changes that are already saved.
    ib_edit = false;
    close_with_return(this, QStringLiteral("T"));
}

void pqx_w_dwview::ue_cancel() {
    close_with_return(this, QString());
}

int pqx_w_dwview::closequery() {
    pqx_w_master::closequery();
    // Takes in a value still being typed, which can raise itemchanged and set ib_edit, so it must
    // precede the test below.
    dw_1->accepttext();
    if (!ib_edit)
        return 0;
    const int answer = messagebox(QStringLiteral("询问"), QStringLiteral("数据已经变动,要保存吗?"),
                                  mb_icon::question, mb_buttons::yesno, 1);
    // Yes returns 2, which keeps the window open for the user to save; it doesn't save by itself.
    // No returns 0 and lets the changes go.
    return answer == 1 ? 2 : 0;
}
