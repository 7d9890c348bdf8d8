/*
 * Asks for one volume between 0 and 100 in a small dialog. The constructor builds the controls and
 * wires the buttons to named events, on_open fills the field from the window's parameter, and the
 * two click handlers answer the caller, OK through answer_volume and Cancel with an empty string.
 */
#include "windows/broadcasting/bc_w_input_bmvolume.h"

#include <QGroupBox>
#include <QLineEdit>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "windows/broadcasting/volume_input.h"

TOLVANE_WINDOW(bc_w_input_bmvolume)

namespace {

pqx_o_st* text(QWidget* parent, const QString& caption, int x, int y, int width) {
    auto* st = new pqx_o_st(parent);
    st->setText(caption);
    st->setGeometry(pbrect(x, y, width, 64));
    return st;
}

// Both buttons share one row and size, so only the caption and left edge vary.
pqx_o_cb* button(QWidget* parent, const QString& caption, int x) {
    auto* b = new pqx_o_cb(parent);
    b->setText(caption);
    b->setGeometry(pbrect(x, 300, 400, 112));
    b->ib_enterclicked = false;
    return b;
}

}  // namespace

bc_w_input_bmvolume::bc_w_input_bmvolume(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("背景音乐音量"));
    set_frame(true, true, false, false, false);
    set_size(1500, 560);

    gb_1 = new QGroupBox(this);
    gb_1->setGeometry(pbrect(37, 16, 1410, 240));
    st_1 = text(this, QStringLiteral("音乐音量："), 100, 112, 300);
    em_1 = new pqx_o_em(this);
    // Three digit places are just enough for 100, the top of the spin range.
    em_1->setmask(QStringLiteral("###"));
    em_1->setspin(true, 0, 100, 1);
    // Centred on its caption: 100 + 88 / 2 and 112 + 64 / 2 both give 144.
    em_1->setGeometry(pbrect(410, 100, 300, 88));
    st_2 = text(this, QStringLiteral("值必须在：0-100之间"), 740, 112, 620);
    cb_ok = button(this, QStringLiteral("确定(&O)"), 600);
    cb_cancel = button(this, QStringLiteral("取消(C)"), 1040);
    // The group box is a sibling of the fields, not their parent, so it goes to the bottom of the
    // stack to keep from covering them.
    gb_1->lower();

    setTabOrder(em_1, cb_ok);
    setTabOrder(cb_ok, cb_cancel);
    set_cancel_button(cb_cancel);
    cb_ok->setDefault(true);
    // One value to give: Enter in it gives it.
    em_1->ib_entertab = false;
    set_default_button(cb_ok);
    // The handlers are named by strings the compiler does not check, so renaming a method means
    // changing its string here as well.
    connect(cb_ok, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_ok_clicked"); });
    connect(cb_cancel, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_cancel_clicked"); });
}

void bc_w_input_bmvolume::on_open() {
    pqx_w_master::on_open();
    // The present volume arrives as text and goes into the field as it is.
    em_1->settext(is_parm);
    em_1->setFocus();
}

void bc_w_input_bmvolume::cb_ok_clicked() {
    // The window is not closed here; that is left to answer_volume, which gets the message for a
    // value out of range.
    answer_volume(this, em_1, QStringLiteral("背景音乐音量值必须在0-100之间！"));
}

void bc_w_input_bmvolume::cb_cancel_clicked() {
    // An empty answer keeps Cancel distinct from a volume of 0.
    close_with_return(this, QString());
}
